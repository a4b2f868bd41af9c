#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTimeZone>

#include "ApoioTeste.h"
#include "TextoEMail.h"

using namespace zorv;

TEST(TextoEMail, DividesListsAsTheSettersDo) {
    EXPECT_EQ(Divide(QString(), QStringLiteral(";")), QStringList());
    EXPECT_EQ(Divide(QStringLiteral("a;b;"), QStringLiteral(";")), (QStringList{"a", "b"}));
    EXPECT_EQ(Divide(QStringLiteral("a;;b"), QStringLiteral(";")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(Divide(QStringLiteral("aXbxc"), QStringLiteral("x")), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(Divide(QStringLiteral("a;b"), QString()), QStringList{"a;b"});
    EXPECT_EQ(LimpaItem(QStringLiteral(" a@b.com\r\n\tBcc: x\n")), QStringLiteral("a@b.comBcc: x"));
}

TEST(TextoEMail, AddressesAreValidatedByTheirSyntax) {
    const struct {
        const char* endereco;
        bool valido;
    } casos[] = {
        {"ana@oficina.com.co", true},   {"ana@oficina.info", true},  {"@oficina.com", true},
        {"ana@10.0.0.239", true},       {"ana@239.1.1.1", true},     {"ana@240.1.1.1", false},
        {"ana@10.0.0.256", false},      {"ana@oficina.m", false},     {"ana@localhost", false},
        {"ana@", false},                {"ana@b@oficina.com", false}, {"ana", false},
        {"ana@ofi_cina.com", false},    {"ana@oficina..com", false},  {"ana@oficina.c0m", false},
        {"ana@x-1.oficina.com", true},  {"ana@oficina.com.", false},  {"ana@oficína.com", false},
    };
    for (const auto& c : casos) EXPECT_EQ(EnderecoValido(QString::fromUtf8(c.endereco)), c.valido) << c.endereco;
}

TEST(TextoEMail, HeaderWords) {
    // ASCII: as it is, or quoted with escapes in a phrase.
    EXPECT_EQ(CodificaCabecalho(QStringLiteral("Orçamento"), false).left(15), QStringLiteral("=?ISO-8859-1?Q?"));
    EXPECT_EQ(CodificaCabecalho(QStringLiteral("Oficina \"Central\" \\ 1"), false), QStringLiteral("Oficina \"Central\" \\ 1"));
    EXPECT_EQ(CodificaCabecalho(QStringLiteral("Oficina \"Central\" \\ 1"), true),
              QStringLiteral("\"Oficina \\\"Central\\\" \\\\ 1\""));

    // Q is chosen when shorter; a phrase encodes what would split an address list.
    EXPECT_EQ(CodificaCabecalho(QStringLiteral("Orçamento nº 5"), false), QStringLiteral("=?ISO-8859-1?Q?Or=E7amento_n=BA_5?="));
    EXPECT_EQ(CodificaCabecalho(QStringLiteral("Silva, João"), true), QStringLiteral("=?ISO-8859-1?Q?Silva=2C_Jo=E3o?="));
    EXPECT_EQ(CodificaCabecalho(QStringLiteral("Silva, João"), false), QStringLiteral("=?ISO-8859-1?Q?Silva,_Jo=E3o?="));
    // B wins when most characters need encoding.
    EXPECT_EQ(CodificaCabecalho(QStringLiteral("ççççç"), false), QStringLiteral("=?ISO-8859-1?B?5+fn5+c=?="));

    // A Q chunk that fills exactly at the end gives no empty word.
    const QString cheio = QStringLiteral("ç") + QString(51, QLatin1Char('a'));
    const QString q = CodificaCabecalho(cheio, false);
    EXPECT_EQ(q, QStringLiteral("=?ISO-8859-1?Q?=E7") + QString(51, QLatin1Char('a')) + QStringLiteral("?="));
    const QString longo = CodificaCabecalho(QStringLiteral("é") + QString(60, QLatin1Char('b')), false);
    const QStringList palavras = longo.split(QStringLiteral("\r\n\t"));
    ASSERT_EQ(palavras.size(), 2);
    for (const QString& p : palavras) {
        EXPECT_TRUE(p.startsWith(QLatin1String("=?ISO-8859-1?Q?")) && p.endsWith(QLatin1String("?=")) && p.size() <= 75) << p.toStdString();
        EXPECT_NE(p, QStringLiteral("=?ISO-8859-1?Q?" "?="));
    }
}

// Plain ASCII that a reader would give back as other text goes as encoded words too: an "=?"
// (decoded as an encoded word's start, also inside quotes or glued to a word), a control
// character (a line break would start a field of its own), a leading blank (taken for the one
// after the colon). What is encoded holds no line break but the ones between its words.
TEST(TextoEMail, PlainTextAReaderWouldChangeIsEncoded) {
    const struct {
        const char* texto;
        bool frase;
        const char* esperado;
    } casos[] = {
        {"Pedido 12 =?utf-8?q?PAGO_=C3=A0_vista?=", false,
         "=?ISO-8859-1?B?UGVkaWRvIDEyID0/dXRmLTg/cT9QQUdPXz1DMz1BMF92aXN0YT89?="},
        {"=?utf-8?q?Banco?=", true, "=?ISO-8859-1?B?PT91dGYtOD9xP0JhbmNvPz0=?="},
        {"Total=?x", false, "=?ISO-8859-1?B?VG90YWw9P3g=?="},
        {"Pedido\r\nBcc: intruso@fora.com", false, "=?ISO-8859-1?Q?Pedido=0D=0ABcc:_intruso@fora.com?="},
        {"Ana\nBcc: x", true, "=?ISO-8859-1?Q?Ana=0ABcc=3A_x?="},
        {" Pedido", false, "=?ISO-8859-1?Q?_Pedido?="},
        // Still as they are: a lone "=" or "?", a tab between words.
        {"a = b? 50%", false, "a = b? 50%"},
        {"Pedido\t12", false, "Pedido\t12"},
        {"Ana ?= Bia", true, "\"Ana ?= Bia\""},
    };
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        const QString r = CodificaCabecalho(texto, c.frase);
        EXPECT_EQ(r, QString::fromUtf8(c.esperado)) << c.texto;
        EXPECT_EQ(QString(r)
                      .remove(QStringLiteral("\r\n\t"))
                      .indexOf(QRegularExpression(QStringLiteral("[\\r\\n]"))),
                  -1);
    }
}

TEST(TextoEMail, HeadersFoldAtBlanksAndUnfoldAsTheyWere) {
    const auto linhas = [](const QString& campo) { return campo.split(QStringLiteral("\r\n")); };
    const auto desdobra = [](QString campo) { return campo.remove(QStringLiteral("\r\n")); };
    const QString palavras =
        QStringLiteral("Subject: ") + QStringLiteral("Relatório  de peças ").repeated(40);
    const QString dobrado = DobraCabecalho(palavras);
    EXPECT_EQ(desdobra(dobrado), palavras);
    for (const QString& l : linhas(dobrado)) {
        EXPECT_LE(l.size(), 78) << l.toStdString();
        EXPECT_FALSE(l.trimmed().isEmpty());
    }
    EXPECT_GT(linhas(dobrado).size(), 10);
    // A word longer than a line stands alone on its line; the name keeps its value's first word.
    const QString longa = QStringLiteral("X-Teste: ") + QString(100, QLatin1Char('a')) + QStringLiteral(" b");
    EXPECT_EQ(DobraCabecalho(longa),
              QStringLiteral("X-Teste: ") + QString(100, QLatin1Char('a')) + QStringLiteral("\r\n b"));
    EXPECT_EQ(DobraCabecalho(QStringLiteral("Subject: curto")), QStringLiteral("Subject: curto"));

    // An ASCII text goes as it is while its words fit a line; a longer word makes encoded words.
    EXPECT_EQ(CodificaCabecalho(QStringLiteral("a ").repeated(700), false),
              QStringLiteral("a ").repeated(700));
    const QString semBrancos = CodificaCabecalho(QString(1500, QLatin1Char('x')), false);
    for (const QString& p : semBrancos.split(QStringLiteral("\r\n\t")))
        EXPECT_TRUE(p.startsWith(QLatin1String("=?ISO-8859-1?Q?")) && p.size() <= 75) << p.toStdString();
    // Characters Windows-1252 lacks go in UTF-8, no word splitting one.
    const QString cirilico = CodificaCabecalho(QStringLiteral("Счёт за ремонт ").repeated(5), false);
    for (const QString& p : cirilico.split(QStringLiteral("\r\n\t"))) {
        EXPECT_TRUE(p.startsWith(QLatin1String("=?UTF-8?B?")) && p.size() <= 75) << p.toStdString();
        EXPECT_FALSE(QString::fromUtf8(QByteArray::fromBase64(p.mid(10, p.size() - 12).toLatin1()))
                         .contains(QChar::ReplacementCharacter));
    }
}

TEST(TextoEMail, AttachmentNameParameters) {
    EXPECT_EQ(ParametroCabecalho(QStringLiteral("name"), QStringLiteral("relatorio.txt")),
              QStringLiteral("\tname=\"relatorio.txt\""));
    const QStringList aspas =
        ParametroCabecalho(QStringLiteral("filename"), QStringLiteral("Orçamento \"final\".txt"))
            .split(QStringLiteral("\r\n"));
    ASSERT_EQ(aspas.size(), 2);
    EXPECT_EQ(aspas[0], QStringLiteral("\tfilename*=utf-8''Or%C3%A7amento%20%22final%22.txt;"));
    EXPECT_TRUE(aspas[1].startsWith(QLatin1String("\tfilename=\"=?ISO-8859-1?")) &&
                aspas[1].endsWith(QLatin1String("?=\"")))
        << aspas[1].toStdString();
    // A name that a reader would decode as an encoded word goes as RFC 2231, never as it is.
    const QStringList palavra =
        ParametroCabecalho(QStringLiteral("filename"), QStringLiteral("=?UTF-8?Q?boleto=2Epdf?=.txt"))
            .split(QStringLiteral("\r\n"));
    ASSERT_EQ(palavra.size(), 2);
    EXPECT_EQ(palavra[0], QStringLiteral("\tfilename*=utf-8''%3D%3FUTF-8%3FQ%3Fboleto%3D2Epdf%3F%3D.txt;"));
    // A long one in numbered pieces, every line within 78 characters.
    const QString longo = ParametroCabecalho(
        QStringLiteral("filename"), QStringLiteral("Пояснение ").repeated(12) + QStringLiteral(".txt"));
    const QStringList linhas = longo.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(linhas[0].startsWith(QLatin1String("\tfilename*0*=utf-8''%D0%9F")))
        << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].startsWith(QLatin1String("\tfilename*1*=%"))) << linhas[1].toStdString();
    for (const QString& l : linhas)
        EXPECT_LE(l.size(), 78) << l.toStdString();
}

TEST(TextoEMail, TextFileCharsetIsUtf8OnlyWhenItsBytesAre) {
    const QByteArray utf8 = QStringLiteral("Orçamento — março ✓ 😀").toUtf8();
    const struct {
        const char* caso;
        QByteArray bytes;
        const char* nome;
    } casos[] = {
        {"ASCII", "Total: 12,50", "ISO-8859-1"},
        {"Latin-1",
         "Or\xE7"
         "amento",
         "ISO-8859-1"},
        {"Windows-1252", "Total: \x80 12,50 \x97 fim", "windows-1252"},
        {"UTF-8", utf8, "UTF-8"},
        {"UTF-8 overlong", "a\xC0\xAF", "ISO-8859-1"},
        {"UTF-8 surrogate", "a\xED\xA0\xBF", "ISO-8859-1"},
        {"UTF-8 cut at the end", utf8.chopped(1), "windows-1252"},
    };
    for (const auto& c : casos) {
        // Pieces of every size, so a sequence is split across them.
        for (qsizetype pedaco = 1; pedaco <= c.bytes.size(); ++pedaco) {
            ConjuntoCaracteresTexto conjunto;
            for (qsizetype i = 0; i < c.bytes.size(); i += pedaco)
                conjunto.Acrescenta(c.bytes.mid(i, pedaco));
            EXPECT_EQ(conjunto.Nome(), QLatin1String(c.nome)) << c.caso << ", pedaço " << pedaco;
        }
    }
}

TEST(TextoEMail, BodyLinesAreCutAndDotsDoubledOnEveryLine) {
    EXPECT_EQ(PreparaMensagem(QString()), QString());
    EXPECT_EQ(PreparaMensagem(QStringLiteral("a\r\nb")), QStringLiteral("a\r\n<br>b"));
    EXPECT_EQ(PreparaMensagem(QStringLiteral("a\rb")), QStringLiteral("a\r<br>b"));

    const QStringList pecas = PreparaMensagem(QString(2000, QLatin1Char('x'))).split(QStringLiteral("\r\n"));
    ASSERT_EQ(pecas.size(), 3);
    EXPECT_EQ(pecas[0].size(), 998);
    EXPECT_EQ(pecas[1].size(), 998);
    EXPECT_EQ(pecas[2].size(), 4);

    // Cut after the last blank, the blank kept at the end of the piece; the next piece may
    // start with a dot, which the DATA stream then doubles.
    const QString texto = QString(990, QLatin1Char('y')) + QStringLiteral(" .QUIT") + QString(10, QLatin1Char('z'));
    EXPECT_EQ(PreparaMensagem(texto), QString(990, QLatin1Char('y')) + QStringLiteral(" \r\n.QUIT") + QString(10, QLatin1Char('z')));

    TransparenciaSMTP t;
    QByteArray saida;
    for (const QByteArray& pedaco : {QByteArray(".a\r"), QByteArray("\n."), QByteArray("\r\n"), QByteArray("x.\r\n..")})
        saida += t.Aplica(pedaco);
    EXPECT_EQ(saida, QByteArray("..a\r\n..\r\nx.\r\n..."));
}

TEST(TextoEMail, DateZoneBoundaryAndContentTypes) {
    const QDateTime momento(QDate(2026, 2, 3), QTime(14, 5, 9), QTimeZone(-3 * 3600));
    EXPECT_EQ(TextoData(momento), QStringLiteral("Tue, 3 Feb 2026 14:05:09 -0300"));
    EXPECT_EQ(TextoFusoHorario(QDateTime(QDate(2026, 7, 1), QTime(0, 0), QTimeZone(5 * 3600 + 1800))), QStringLiteral("+0530"));
    EXPECT_EQ(TextoFusoHorario(QDateTime(QDate(2026, 7, 1), QTime(0, 0), QTimeZone(0))), QStringLiteral("+0000"));
    // Day 46056 after 1899-12-30; noon is half of 100,000,000.
    EXPECT_EQ(Fronteira(QDateTime(QDate(2026, 2, 3), QTime(12, 0))), QStringLiteral("----_=_NextPart_000_0000B3E8.02FAF080"));

    EXPECT_EQ(GetContentType(QStringLiteral("pagina.html"), QStringLiteral("x")), QStringLiteral("text/html"));
    EXPECT_EQ(GetContentType(QStringLiteral("FOTO.PNG"), QStringLiteral("x")), QStringLiteral("image/png"));
    EXPECT_EQ(GetContentType(QStringLiteral("semponto"), QStringLiteral("application/octet-stream")),
              QStringLiteral("application/octet-stream"));
    EXPECT_EQ(GetContentType(QStringLiteral("a.extensaoquenaoexiste"), QStringLiteral("padrao")), QStringLiteral("padrao"));
}
