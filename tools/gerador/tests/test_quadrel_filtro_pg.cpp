// The report filter made from the record the main window's active form shows, on SQLite and on
// PostgreSQL: "{*}" and comma lists of field names become "|name|value" pairs (dates
// dd/mm/yyyy, numbers with a decimal point, Null empty), a text without "{" stays as it is, and
// a name the record lacks, a brace never closed or no record shown give the message and no
// filter, so the generator is not called.
#include <QMdiSubWindow>
#include <gtest/gtest.h>
#include <memory>

#include "BancoFormTeste.h"
#include "FormContract.h"
#include "GAreaMDI.h"
#include "GDataBase.h"
#include "GRecordSet.h"
#include "GeradorTeste.h"
#include "Quadrel.h"
#include "Sessao.h"
#include "mdiZORV.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// A record form over "Contas a receber": its records are vgTb's.
class FormContasTeste : public QWidget, public FormContract {
public:
    // The type and characteristic constants are what mark this form as a record form through
    // FormContract; vgTb lends out the recordset the form keeps owning.
    int vgTipo() const override { return TipoRegistro; }
    int vgCaracteristica() const override { return CaracRegistro; }
    GRecordSet* vgTb() const override { return tb.get(); }
    // Abre replaces this recordset, so the previous one is destroyed on each reopen.
    std::unique_ptr<GRecordSet> tb;
};

class Filtro : public BancoFormTeste {
protected:
    void SetUp() override {
        BancoFormTeste::SetUp();
        // When the base setup skipped the test, nothing below may touch the database or build the
        // window.
        if (IsSkipped()) return;
        ctx().g_titulo = QStringLiteral("ZORV");
        // The group set here is the one carried into every P_ExecutaModulos call checked below, as
        // "OFICINA".
        sessao().g_grupo = QStringLiteral("OFICINA");
        janela = std::make_unique<mdiZORV>();
        janela->resize(1000, 700);
        janela->show();
        // The one row is built to exercise the filter's formatting: a comma and an ampersand in
        // the name, two NULLs, a due date with a time that must drop to 05/03/2024, a value with
        // seven integer digits, a negative fraction and a tilde in a field name.
        Sql(QStringLiteral(
            "INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Número conta receber\", "
            "\"Situação da conta\", \"Código do cliente\", \"Nome do cliente\", "
            "\"Descrição da conta\", \"Data emissão\", \"Data vencimento\", \"Valor\", "
            "\"Dívida da conta\", \"Data última baixa\", \"Cod~lan\") VALUES ('00000007', 'NF 12/3', "
            "'ABERTA', '00000003', 'JOSÉ & FILHOS, LTDA', NULL, '2024-02-05 00:00:00', "
            "'2024-03-05 10:30:00', 1234567.89, -0.1, NULL, 'L1')"));
        // The form is owned by its MDI subwindow, which deletes it on close; the raw pointer
        // dangles once that window is closed.
        form = new FormContasTeste;
        form->resize(400, 300);
        QMdiSubWindow* sub = janela->AreaMDI()->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        // TR_MontaFiltro reads the record of the active subwindow's form, so this one must be made
        // active before any filter is built.
        janela->AreaMDI()->setActiveSubWindow(sub);
        Abre(QStringLiteral("SELECT * FROM [Contas a receber] ORDER BY [Código conta receber]"));
        QApplication::processEvents();
    }
    void TearDown() override {
        // Resetting the window first destroys the subwindow, the form and the recordset it owns
        // before the base teardown runs.
        janela.reset();
        BancoFormTeste::TearDown();
    }
    // MoveFirst on an empty result leaves no record shown, which is the state
    // SemRegistroMostradoNaoHaFiltro relies on.
    void Abre(const QString& sql) {
        form->tb = banco->OpenRecordSet(sql);
        form->tb->MoveFirst();
    }
    // Builds the expected box text for a filter refusal, e.g. Mensagem(5, "x") gives "16 Erro 5
    // (x) na função TR_MontaFiltro de Módulo Quadrel".
    static QString Mensagem(long numero, const QString& descricao) {
        return QString::fromUtf8("16 Erro %1 (%2) na função TR_MontaFiltro de Módulo Quadrel")
            .arg(numero)
            .arg(descricao);
    }

    std::unique_ptr<mdiZORV> janela;
    FormContasTeste* form = nullptr;
};

TEST_P(Filtro, ExemplosDoFiltro) {
    struct Caso {
        const char* filtro;
        std::optional<QString> esperado; // nothing: the filter is refused with `mensagem`
        QString mensagem;
    };
    // Every field in table order, with each value formatted: 2024-03-05 10:30:00 becomes
    // 05/03/2024, NULL leaves nothing between two bars, numbers keep a decimal point.
    const QString todos = QString::fromUtf8(
        "|Código conta receber|00000007|Número conta receber|NF 12/3|Situação da conta|ABERTA|Código do "
        "cliente|00000003|Nome do cliente|JOSÉ & FILHOS, LTDA|Descrição da conta||Data "
        "emissão|05/02/2024|Data "
        "vencimento|05/03/2024|Valor|1234567.89|Dívida da conta|-0.1|Data última baixa||Cod~lan|L1");
    // Cases in order: a text with no "{" comes back untouched even with a "}"; empty stays empty;
    // text around braces, spaces included, is kept; names are trimmed and matched ignoring case
    // ("nome do cliente", "VALOR") and empty names are skipped; "*" only works alone; an unclosed
    // brace gives error 5 quoting the text from that brace on.
    const Caso casos[] = {
        {"sem chaves}, nem campos", QString::fromUtf8("sem chaves}, nem campos"), {}},
        {"", QString(), {}},
        {"{*}", todos, {}},
        {" { * } ", u' ' + todos + u' ', {}},
        {"{Valor,Data vencimento}", QStringLiteral("|Valor|1234567.89|Data vencimento|05/03/2024"), {}},
        {"A{ nome do cliente , ,VALOR }B{Dívida da conta}",
         QString::fromUtf8("A|Nome do cliente|JOSÉ & FILHOS, LTDA|Valor|1234567.89B|Dívida da conta|-0.1"),
         {}},
        {"{Descrição da conta,Data última baixa}",
         QString::fromUtf8("|Descrição da conta||Data última baixa|"),
         {}},
        {"{}", QString(), {}},
        {"x{ , }y", QStringLiteral("xy"), {}},
        {"{Valor,Inexistente}", std::nullopt,
         Mensagem(3265, QString::fromUtf8("O campo Inexistente não está no registro do formulário ativo."))},
        {"{*,Valor}", std::nullopt,
         Mensagem(3265, QString::fromUtf8("O campo * não está no registro do formulário ativo."))},
        {"{Valor", std::nullopt, Mensagem(5, QString::fromUtf8("Falta fechar a chave no filtro: {Valor"))},
        {"{Valor}{", std::nullopt, Mensagem(5, QString::fromUtf8("Falta fechar a chave no filtro: {"))},
    };
    for (const Caso& c : casos) {
        // Cleared each round so every case's messages are checked on their own.
        caixas.clear();
        const QString filtro = QString::fromUtf8(c.filtro);
        EXPECT_EQ(Quadrel::TR_MontaFiltro(filtro), c.esperado) << c.filtro;
        EXPECT_EQ(caixas, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem}) << c.filtro;
    }
}

TEST_P(Filtro, SemRegistroMostradoNaoHaFiltro) {
    Abre(QStringLiteral("SELECT * FROM [Contas a receber] WHERE [Código conta receber] = 'nenhum'"));
    // An empty recordset leaves no record shown, so a field list is refused.
    EXPECT_EQ(Quadrel::TR_MontaFiltro(QStringLiteral("{*}")), std::nullopt);
    // A text without braces needs no record and passes through even here.
    EXPECT_EQ(Quadrel::TR_MontaFiltro(QStringLiteral("sem campos")), QStringLiteral("sem campos"));
    // Closing the subwindow deletes the form, so `form` must not be used after this line; no
    // active form remains.
    form->parentWidget()->close();
    QApplication::processEvents();
    EXPECT_EQ(Quadrel::TR_MontaFiltro(QStringLiteral("{Valor}")), std::nullopt);
    const QString semRegistro = Mensagem(
        3021, QString::fromUtf8("Não há registro mostrado no formulário ativo para montar o filtro."));
    // One message for the empty recordset and one for the missing form; the plain text raised
    // none.
    EXPECT_EQ(caixas, (QStringList{semRegistro, semRegistro}));
}

TEST_P(Filtro, ExecutaModulosLevaOFiltroMontadoOuNaoChamaOGerador) {
    // Records the library calls made while it lives; entry 0 is the folder call, so the routine's
    // own call is read at value(1).
    ChamadasBiblioteca chamadas;
    Quadrel::TR_ExecutaModulos("{7|2|}", "", QString::fromUtf8("{Código conta receber, Data emissão}"), "",
                               "");
    // The space after the comma in the field list is trimmed, and the filter lands in the third
    // tab-separated field after the command and the group.
    EXPECT_EQ(chamadas.Lidas().value(1),
              QString::fromUtf8("P_ExecutaModulos\t{7|2|}\tOFICINA\t|Código conta receber|00000007|Data "
                                "emissão|05/02/2024\t\t"));
    chamadas.Esquece();
    Quadrel::TR_ExecutaModulos("{7|2|}", "", QStringLiteral("{Placa}"), "", "");
    // An unknown field stops everything before the library is reached, the folder call included.
    EXPECT_TRUE(chamadas.Lidas().isEmpty());
    EXPECT_EQ(caixas, QStringList{Mensagem(3265, QString::fromUtf8("O campo Placa não está no registro do "
                                                                   "formulário ativo."))});
}

// The generator splits the filter at bars and stops at a NUL: a value holding either would
// pass for other fields (here another customer's code), so the filter is refused and nothing
// reaches the library.
TEST_P(Filtro, BarraOuNuloNumValorNaoVaiAoGerador) {
    ChamadasBiblioteca chamadas;
    // The NUL is followed by text shaped like another field pair, so a reader stopping at the NUL
    // and one splitting at bars would see different filters.
    const QString comNulo = QStringLiteral("RIO") + QChar(0) + QStringLiteral("|Código do cliente|00000099");
    const struct {
        QString nome, descricao, filtro;
        bool soSQLite; // PostgreSQL's text holds no NUL
    } casos[] = {
        {QString::fromUtf8("ANA|Código do cliente|00000099"), "", "{*}", false},
        {QString::fromUtf8("ANA|Código do cliente|00000099"), "", "{Nome do cliente}", false},
        {"ANA", "|", QString::fromUtf8("{Descrição da conta}"), false},
        {"ANA", comNulo, QString::fromUtf8("{Nome do cliente, Descrição da conta}"), true},
        {QString(QChar(0)), "", "{*}", true},
    };
    for (const auto& c : casos) {
        // The NUL cases run only on SQLite; on PostgreSQL they are skipped.
        if (c.soSQLite && GetParam() != Motor::SQLite) continue;
        Sql(QString::fromUtf8(
                "UPDATE \"Contas a receber\" SET \"Nome do cliente\" = ?, \"Descrição da conta\" = ?"),
            {c.nome, c.descricao});
        Abre(QStringLiteral("SELECT * FROM [Contas a receber] ORDER BY [Código conta receber]"));
        // Reading the name back intact shows the refusal comes from the filter check, not from
        // storage altering the value.
        ASSERT_EQ(form->tb->Field(QStringLiteral("Nome do cliente")).Value().toString(), c.nome);
        caixas.clear();
        chamadas.Esquece();
        Quadrel::TR_ExecutaModulos("{7|2|}", "", c.filtro, "", "");
        EXPECT_TRUE(chamadas.Lidas().isEmpty()) << c.filtro.toStdString();
        ASSERT_EQ(caixas.size(), 1) << c.filtro.toStdString();
        // Every case is refused with error 5 naming the field, whether the bar or NUL sits in the
        // value named or in one reached through "{*}".
        EXPECT_TRUE(caixas[0].startsWith(QStringLiteral("16 Erro 5 (O campo "))) << caixas[0].toStdString();
        EXPECT_TRUE(caixas[0].contains(QString::fromUtf8("o filtro não foi enviado")))
            << caixas[0].toStdString();
    }
    // A plain value still goes.
    Sql(QString::fromUtf8(
        "UPDATE \"Contas a receber\" SET \"Nome do cliente\" = 'ANA', \"Descrição da conta\" = NULL"));
    Abre(QStringLiteral("SELECT * FROM [Contas a receber] ORDER BY [Código conta receber]"));
    chamadas.Esquece();
    // The same field with a plain value produces the call, so the refusals above come from the
    // value alone.
    Quadrel::TR_ExecutaModulos("{7|2|}", "", QStringLiteral("{Nome do cliente}"), "", "");
    EXPECT_EQ(chamadas.Lidas().value(1),
              QStringLiteral("P_ExecutaModulos\t{7|2|}\tOFICINA\t|Nome do cliente|ANA\t\t"));
}

// Each test runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Motores, Filtro, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         NomeMotorTeste);

} // namespace
