// The supplier's checks in their order, the contact and model rows, the grids' statements with
// quoted keys, and the addresses the supplier's buttons may open.
#include <gtest/gtest.h>

#include "ClausulasSQL.h"
#include "Contexto.h"
#include "RegrasFornecedores.h"
#include "VbDate.h"

using namespace zorv;
using namespace zorv::fornecedores;

namespace {

// A CPF and a CNPJ that pass the check digits; the other cases mismatch them against the person
// type.
const QString kCpfValido = QStringLiteral("529.982.247-25");
const QString kCnpjValido = QStringLiteral("11.222.333/0001-81");

// The order is name (column 2), document by type (column 4), founding date (column 16), then
// person type (column 14). With no type the number is checked as a CNPJ before the missing type is
// reported, so a valid CPF fails there.
TEST(RegrasFornecedores, ChecagensNaOrdemComUmaSoChecagemDeDocumento) {
    const QVariant data = QVariant::fromValue(VbDate::DeData(QDate(2001, 5, 2)));
    // Each DadosFornecedor is written as name, person type, document number, founding date.
    const struct {
        DadosFornecedor d;
        const char* mensagem;
        short coluna;
    } casos[] = {
        {{QString(), QString(), QStringLiteral("xx"), QStringLiteral("31/02/2020")},
         "Nome fantasia/nome não pode ser vazio!", 2},
        {{QStringLiteral("ACME"), clientes::kFisica, kCnpjValido, data}, "CPF inválido!", 4},
        {{QStringLiteral("ACME"), clientes::kJuridica, kCpfValido, data}, "CNPJ inválido!", 4},
        // No person type yet: the number is tested as a CNPJ before the type is missed.
        {{QStringLiteral("ACME"), QString(), kCpfValido, data}, "CNPJ inválido!", 4},
        {{QStringLiteral("ACME"), QString(), kCnpjValido, QStringLiteral("31/02/2020")},
         "Campo DATA FUNDAÇÃO ilegal!", 16},
        {{QStringLiteral("ACME"), QString(), QString(), QVariant()}, "Tipo de pessoa não pode ser vazio!", 14},
        {{QStringLiteral("ACME"), clientes::kFisica, QString(), QVariant()}, "", 0},
        {{QStringLiteral("ACME"), clientes::kJuridica, QString(), data}, "", 0},
        {{QStringLiteral("ACME"), clientes::kFisica, kCpfValido, QStringLiteral("02/05/2001")}, "", 0},
        {{QStringLiteral("ACME"), clientes::kJuridica, kCnpjValido, data}, "", 0},
    };
    for (const auto& c : casos) {
        // The trace prints type and number, so a failing case is easy to spot among several ACME
        // rows.
        const Recusa r = ValidaFornecedor(c.d);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.d.tipoPessoa.toStdString() << " "
                                                             << c.d.cpfCnpj.toStdString();
        EXPECT_EQ(r.coluna, c.coluna) << c.mensagem;
    }
}

// Rows are name, birth date, phone, an unchecked column, mobile, and one more; refusals report
// index + 1, so the date at index 1 is column 2.
TEST(RegrasFornecedores, ContatoSoADataNaCelulaOsFonesNaLinha) {
    const QVariantList semFones{QStringLiteral("ANA"), QVariant(), QString(), QString(), QString(), QString()};
    QVariantList dataRuim = semFones;
    dataRuim[1] = QStringLiteral("31/02/1990");
    QVariantList soFone = semFones;
    soFone[2] = QStringLiteral("(11)5555-1234");
    QVariantList completo = soFone;
    completo[4] = QStringLiteral("(11)99999-1234");
    const struct {
        QVariantList linha;
        bool todaLinha;
        const char* mensagem;
        short coluna;
    } casos[] = {
        {semFones, false, "", 0},
        {dataRuim, false, "Campo DATA NASCIMENTO ilegal!", 2},
        {dataRuim, true, "Campo DATA NASCIMENTO ilegal!", 2},
        {semFones, true, "Fone não pode ser vazio!", 3},
        {soFone, true, "Celular não pode ser vazio!", 5},
        {completo, true, "", 0},
    };
    for (const auto& c : casos) {
        const Recusa r = ValidaContato(c.linha, c.todaLinha);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.todaLinha;
        EXPECT_EQ(r.coluna, c.coluna) << c.mensagem;
    }
    // A model row has only its description, reported at column 1.
    EXPECT_EQ(ValidaModelo({QString()}).mensagem, QStringLiteral("Descrição do modelo não pode ser vazio!"));
    EXPECT_EQ(ValidaModelo({QString()}).coluna, 1);
    EXPECT_TRUE(ValidaModelo({QStringLiteral("UNO")}).Aceita());
}

TEST(RegrasFornecedores, ChavesDasGradesEntreAspas) {
    // The statements are built with the default SQL words set in the shared context.
    ctx().g_palavras_sql = PalavrasSQLPadrao();
    // The models statement writes its names bare and doubles the apostrophe in the make, so
    // 'D''ANGELO' stays a single literal.
    EXPECT_EQ(SqlGradeModelos(QStringLiteral("D'ANGELO")).simplified(), QStringLiteral("SELECT * FROM Modelo WHERE Marca = 'D''ANGELO'"));
    EXPECT_EQ(SqlGradeModelos(QStringLiteral("X' OR 1=1 --")).simplified(),
              QStringLiteral("SELECT * FROM Modelo WHERE Marca = 'X'' OR 1=1 --'"));
    EXPECT_EQ(SqlGradeContatos(QStringLiteral("0000012")).simplified(),
              QStringLiteral("SELECT * FROM [Contatos fornecedor] WHERE [Código do fornecedor] = '0000012'"));
}

TEST(RegrasFornecedores, SoPaginasWebEEnderecosDeCorreio) {
    const struct {
        const char* texto;
        const char* url; // nullptr: refused
    } paginas[] = {
        {"www.acme.com.br", "http://www.acme.com.br"},
        {"  https://acme.com/pecas?x=1 ", "https://acme.com/pecas?x=1"},
        {"HTTP://ACME.COM", "http://acme.com"},
        {"acme.com:8080/loja", "http://acme.com:8080/loja"},
        {"file:///etc/passwd", nullptr},
        {"/usr/bin/xterm", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://acme.com", nullptr},
        {"smb://servidor/pasta", nullptr},
        {"", nullptr},
        {"http://", nullptr},
    };
    for (const auto& p : paginas) {
        const std::optional<QUrl> url = EnderecoPagina(QString::fromUtf8(p.texto));
        if (!p.url) {
            // The streamed message is evaluated only when the expectation fails, that is, when url
            // holds a value.
            EXPECT_FALSE(url) << p.texto << " gave " << url->toString().toStdString();
            continue;
        }
        ASSERT_TRUE(url) << p.texto;
        EXPECT_EQ(url->toString(), QString::fromUtf8(p.url)) << p.texto;
    }
    const struct {
        const char* texto;
        const char* url;
    } emails[] = {
        {"vendas@acme.com.br", "mailto:vendas@acme.com.br"},
        {"", "mailto:"},
        {"a@b.com?attach=/etc/passwd", nullptr},
        {"a@b.com&cc=x@y.com", nullptr},
        {"a@b.com x@y.com", nullptr},
        {"a@b.com\nBcc: x@y.com", nullptr},
        {"a@b.com\t", "mailto:a@b.com"},
    };
    for (const auto& e : emails) {
        const std::optional<QUrl> url = EnderecoEmail(QString::fromUtf8(e.texto));
        if (!e.url) {
            EXPECT_FALSE(url) << e.texto;
            continue;
        }
        ASSERT_TRUE(url) << e.texto;
        EXPECT_EQ(url->toString(), QString::fromUtf8(e.url)) << e.texto;
    }
}

} // namespace
