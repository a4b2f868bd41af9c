// The filter and sort dialog driven as a user drives it, offscreen, over a real SQLite database
// made from the structure file: the texts it builds, what they select when they run, and the
// filters and orders it keeps in ZORV.INI.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "RecordsetTeste.h"
#include "Contexto.h"
#include "ServicosShell.h"
#include "FormContract.h"
#include "GBotao.h"
#include "GRecordSet.h"
#include "Ini.h"
#include "Recursos.h"
#include "frmFiltra.h"

using namespace zorv;

namespace {

// The tests fill two tables of a SQLite test database and point a recordset at each. They install
// a shell stub and a hook that collects the dialog's messages. Each test opens frmFiltra through
// Abre, which loads the static exchange texts from the calling window before IniciaTabDoFiltro.
// The helpers drive the widgets with real mouse clicks and key events. The tests then read the
// static texts back, run them against the database through Seleciona, and read ZORV.INI through
// Ini. FormFiltro logs which of its setters the dialog calls, and ShellSeletor keeps the order
// selector as a list, so a test can check what the dialog changed on the caller.
const QString kPecas = QStringLiteral("Peças ou serviços");
const QString kContas = QStringLiteral("Contas a pagar");

// The window that calls the dialog: its name, caption and the members the dialog reads and
// sets; every change of vgFiltroEmUso and vgIndEmUso is written down.
class FormFiltro : public QWidget, public FormContract {
public:
    // The object name and the caption are what SecaoIni reads: the INI section is built from the
    // name and from the caption up to its first U+00A0, so ficha's "[1]" suffix is left out.
    FormFiltro(int tipo, const QString& nome, const QString& titulo, const QString& tabela)
        : tipo_(tipo), tabela_(tabela) {
        setObjectName(nome);
        setWindowTitle(titulo);
    }
    int vgTipo() const override { return tipo_; }
    // Only a window of tipo 1, such as ficha, reports 1 here; the report windows made with tipo 14
    // report 0.
    int vgCaracteristica() const override { return tipo_ == 1 ? 1 : 0; }
    QString vgIdentTab() const override { return tabela_; }
    QString vgSQL() const override { return sql; }
    GRecordSet* vgTb() const override { return tb; }
    QString vgUltimoFiltro() const override { return filtro; }
    void SetVgUltimoFiltro(const QString& v) override { filtro = v; }
    QString vgUltimoFiltroComTit() const override { return filtroTit; }
    void SetVgUltimoFiltroComTit(const QString& v) override { filtroTit = v; }
    QString vgUltimaOrdem() const override { return ordem; }
    void SetVgUltimaOrdem(const QString& v) override { ordem = v; }
    QString vgUltimaOrdemComTit() const override { return ordemTit; }
    void SetVgUltimaOrdemComTit(const QString& v) override { ordemTit = v; }
    short vgFiltroEmUso() const override { return filtroEmUso; }
    // Each call is logged in mudancas, so a test can check that a window was left alone; the
    // report window test expects the log to stay empty.
    void SetVgFiltroEmUso(short v) override {
        filtroEmUso = v;
        mudancas << QStringLiteral("vgFiltroEmUso");
    }
    short vgIndEmUso() const override { return indEmUso; }
    void SetVgIndEmUso(short v) override {
        indEmUso = v;
        mudancas << QStringLiteral("vgIndEmUso");
    }

    // These are public so a test can set the caller's texts before Abre and read what the dialog
    // wrote back after OK.
    QString filtro, filtroTit, ordem, ordemTit, sql;
    short filtroEmUso = 0, indEmUso = 0;
    GRecordSet* tb = nullptr;
    QStringList mudancas;

private:
    int tipo_;
    QString tabela_;
};

// The main window's order selector as a plain list.
class ShellSeletor : public ServicosShell {
public:
    // With nothing selected (indice -1) or an index past the end, the text is empty instead of an
    // out-of-range read.
    QString SeletorOrdemText() const override {
        return indice >= 0 && indice < itens.size() ? itens.at(indice) : QString();
    }
    int SeletorOrdemListIndex() const override { return indice; }
    int SeletorOrdemListCount() const override { return int(itens.size()); }
    QString SeletorOrdemList(int i) const override { return itens.value(i); }
    void SeletorOrdemAddItem(const QString& t) override { itens << t; }
    // After a removal the index is pulled back onto the last item. For example, with 4 items and
    // indice 3, removing item 3 leaves 3 items and indice 2; emptying the list leaves -1.
    void SeletorOrdemRemoveItem(int i) override {
        if (i >= 0 && i < itens.size()) itens.removeAt(i);
        if (indice >= itens.size()) indice = int(itens.size()) - 1;
    }
    QStringList itens;
    int indice = -1;
};

// One key click goes out per character. For ASCII the key code is the uppercase character code,
// which is the value Qt uses for letter keys. Characters such as 'ç' go out as Key_unknown, but
// they still carry their own text. The text keeps the typed case, so any uppercasing seen in the
// results is the dialog's own.
void Digita(QWidget* w, const QString& texto) {
    for (const QChar c : texto) {
        const char16_t u = c.toUpper().unicode();
        QTest::sendKeyEvent(QTest::Click, w, u < 0x80 ? Qt::Key(u) : Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
}

// The six rows back the expected selections. There is no code 00000005. Two rows share price 1.5,
// so an equality on a decimal matches two rows. "D'AVILA" carries a quote. Inativo is -1 or 0. For
// instance, a price above 30 selects 00000001 (45), 00000004 (31) and 00000006 (50).
void InserePecas(teste::BancoDeTeste& b) {
    const QString sql =
        QStringLiteral("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Tipo\", \"Descrição\", "
                       "\"Preço de venda\", \"Inativo\") VALUES (?, ?, ?, ?, ?)");
    const QList<QVariantList> linhas = {
        {"00000001", "PEÇA", "ANA", 45.0, 0},     {"00000002", "X", "BETO", 10.0, 0},
        {"00000003", "PEÇA", "D'AVILA", 1.5, -1}, {"00000004", "SERVIÇO", "ABC", 31.0, 0},
        {"00000012", "PEÇA", "ABD", 1.5, -1},     {"00000006", "X", "CARLOS", 50.0, -1},
    };
    // Each row goes in as bound values, so the quote in D'AVILA needs no escaping here.
    for (const QVariantList& l : linhas)
        b.Sql(sql, l);
}

class Filtro : public ::testing::Test {
protected:
    // If the resources file fails to open, the ASSERT leaves SetUp and the test does not run. The
    // shell and the message hook are installed before any dialog exists, because the dialog
    // reaches both through the context and the static Aviso.
    void SetUp() override {
        ASSERT_TRUE(AbreArquivoRecursos());
        ctx().shell = &shell;
        // The hook captures this, so it must be cleared in TearDown before the fixture goes away.
        frmFiltra::Aviso = [this](const QString& t) { avisos << t; };
        InserePecas(banco);
        teste::InsereContas(banco);
        pecas.SetDataBase(&banco.Banco());
        pecas.SetSource(kPecas);
        contas.SetDataBase(&banco.Banco());
        contas.SetSource(kContas);
        ficha.tb = &pecas;
    }
    void TearDown() override {
        frmFiltra::Aviso = nullptr;
        // The context pointed at this fixture's shell; clearing it keeps a later test from
        // reaching a destroyed object.
        ctx().shell = nullptr;
        FechaArquivoRecursos();
    }

    // Opens the dialog as the caller does: its four members into the exchange texts first.
    std::unique_ptr<frmFiltra> Abre(FormFiltro& f, GRecordSet& rs) {
        frmFiltra::FiltroTroca = f.filtro;
        frmFiltra::FiltroTrocaComTit = f.filtroTit;
        frmFiltra::OrdemTroca = f.ordem;
        frmFiltra::OrdemTrocaComTit = f.ordemTit;
        auto d = std::make_unique<frmFiltra>();
        // The recordset handed over here supplies the columns offered in the lists, so pass contas
        // for the accounts columns.
        d->IniciaTabDoFiltro(&f, &rs);
        d->show();
        // Showing the dialog and making it the active window lets focus and the simulated keys and
        // clicks reach its widgets when running offscreen.
        QApplication::setActiveWindow(d.get());
        return d;
    }

    // Chooses the column and the operator, types the value and presses Concatena; juncao 0
    // AND, 1 OR, -1 leaves the option alone.
    static void Condicao(frmFiltra& d, const QString& titulo, const QString& op, const QString& digitado,
                         int juncao = -1) {
        // An ASSERT inside a void helper only returns from the helper, so the calling test goes on
        // to its next checks after a failure.
        const int i = d.cboCampos->findText(titulo);
        ASSERT_GE(i, 0) << titulo.toStdString();
        d.cboCampos->setCurrentIndex(i);
        // An operator that is not offered gives index -1 and an empty current text, which the next
        // check catches.
        d.cboOperador->setCurrentIndex(d.cboOperador->findText(op));
        ASSERT_EQ(d.cboOperador->currentText(), op);
        if (juncao >= 0) Marca(d.opcAndOr[size_t(juncao)]);
        // The value box must have focus, because Digita sends the key events to it directly.
        d.txtCp0->setFocus();
        Digita(d.txtCp0, digitado);
        QTest::mouseClick(d.botConcatena, Qt::LeftButton);
    }

    // A click on the option's round mark.
    static void Marca(QRadioButton* opcao) {
        // The click lands 6 pixels in from the left edge at half height; the assertion catches a
        // click that did not check the option, for example on a disabled one.
        QTest::mouseClick(opcao, Qt::LeftButton, {}, QPoint(6, opcao->height() / 2));
        ASSERT_TRUE(opcao->isChecked()) << opcao->objectName().toStdString();
    }

    // Exactly one list item must have the title. The item is scrolled into view first, so its
    // rectangle lies inside the viewport, then the click goes through the list's own selection
    // handling.
    static void ClicaOrdem(frmFiltra& d, const QString& titulo) {
        const auto itens = d.lstCampoOrdem->findItems(titulo, Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1) << titulo.toStdString();
        d.lstCampoOrdem->scrollToItem(itens.first());
        QTest::mouseClick(d.lstCampoOrdem->viewport(), Qt::LeftButton, {},
                          d.lstCampoOrdem->visualItemRect(itens.first()).center());
    }

    // The key of every row the filter and order select.
    QStringList Seleciona(const QString& tabela, const QString& chave, const QString& filtro,
                          const QString& ordem = QString()) {
        GRecordSet r;
        r.SetDataBase(&banco.Banco());
        r.SetSource(tabela);
        r.SetWhere(filtro);
        // With no order given, rows come back sorted by the bracketed key, for example "[Código da
        // peça]", so the list comparisons do not depend on storage order.
        r.SetOrderBy(ordem.isEmpty() ? QLatin1Char('[') + chave + QLatin1Char(']') : ordem);
        return teste::Percorre(r, chave);
    }

    // Reads the INI file held in the context, the same one the dialog writes to.
    QString Ini(const QString& secao, const QString& chave) const { return LeIni(secao, chave, ctx().g_ini); }

    teste::BancoDeTeste banco{teste::Motor::SQLite};
    ShellSeletor shell;
    GRecordSet pecas;
    GRecordSet contas;
    // Tipo 1 makes vgCaracteristica 1. The caption's U+00A0 marks where SecaoIni stops reading it.
    FormFiltro ficha{1, QStringLiteral("frmPecas"),
                     QStringLiteral("Peças ou serviços") + QChar(0xA0) + QStringLiteral("[1]"), kPecas};
    QStringList avisos;
};

TEST_F(Filtro, CondicoesSeJuntamComoOUsuarioEscolhe) {
    auto d = Abre(ficha, pecas);
    // Before any condition exists, there is nothing for AND or OR to join.
    EXPECT_FALSE(d->opcAndOr[0]->isEnabled()) << "no filter yet: nothing to join";
    EXPECT_FALSE(d->botConcatena->isEnabled());
    EXPECT_EQ(d->cboCampos->findText(QStringLiteral("Foto")), -1) << "pictures are not offered";
    EXPECT_EQ(d->cboCampos->findText(QStringLiteral("Int~lan")), -1) << "hidden columns are not offered";

    // "Ana" reaches the filter as 'ANA'.
    Condicao(*d, QStringLiteral("Descrição"), QStringLiteral("="), QStringLiteral("Ana"));
    EXPECT_EQ(frmFiltra::FiltroTroca, QStringLiteral("(Descrição = 'ANA')"));
    EXPECT_TRUE(d->opcAndOr[1]->isEnabled());
    // After Concatena the column choice is cleared, which disables Concatena and the value box
    // until a column is chosen again.
    EXPECT_FALSE(d->botConcatena->isEnabled()) << "the column choice is cleared";
    EXPECT_FALSE(d->txtCp0->isEnabled());
    // Joining with OR (juncao 1) extends the open parentheses group.
    Condicao(*d, QStringLiteral("Tipo"), QStringLiteral("="), QStringLiteral("X"), 1);
    EXPECT_EQ(frmFiltra::FiltroTroca, QStringLiteral("(Descrição = 'ANA' OR Tipo = 'X')"));
    // Joining with AND (juncao 0) starts a new group. A column with spaces is bracketed in the SQL
    // text but not in the titled text, where OR and AND read OU and E.
    Condicao(*d, QStringLiteral("Preço de venda"), QStringLiteral(">"), QStringLiteral("30"), 0);
    EXPECT_EQ(frmFiltra::FiltroTroca,
              QStringLiteral("(Descrição = 'ANA' OR Tipo = 'X') AND ([Preço de venda] > 30)"));
    EXPECT_EQ(frmFiltra::FiltroTrocaComTit,
              QStringLiteral("(Descrição = 'ANA' OU Tipo = 'X') E (Preço de venda > 30)"));
    EXPECT_EQ(d->txtCriterio->toPlainText(), QStringLiteral("Filtro:\n") + frmFiltra::FiltroTrocaComTit);
    // Worked through: ANA (45) passes both groups, BETO is type X but costs 10, and CARLOS is type
    // X at 50. That leaves 00000001 and 00000006.
    EXPECT_EQ(Seleciona(kPecas, QStringLiteral("Código da peça"), frmFiltra::FiltroTroca),
              (QStringList{"00000001", "00000006"}));

    // Clicking a column in the order list adds an "Ordem:" section under the filter in the
    // criteria text.
    ClicaOrdem(*d, QStringLiteral("Descrição"));
    EXPECT_EQ(d->txtCriterio->toPlainText(), QStringLiteral("Filtro:\n") + frmFiltra::FiltroTrocaComTit +
                                                 QStringLiteral("\nOrdem:\nDescrição"));
}

// Each typed value reaches the filter as a literal of the column's type and selects what it
// says, whatever the text holds.
TEST_F(Filtro, ValorEntraComoLiteralDoTipoDaColuna) {
    struct Caso {
        QString tabela, titulo, op, digitado, condicao;
        QStringList linhas;
    };
    const QString cp = QStringLiteral("Código da peça");
    // Each case shows a conversion. A quote is doubled. An injection attempt stays one literal and
    // selects nothing. LIKE keeps case and "*". "12" is padded to '00000012'. "1,5" becomes 1.5.
    // Inativo "1" becomes -1. "31012013" (DDMMYYYY) becomes '2013-01-31 00:00:00'. An empty value
    // gives Is Null with "=" and Is Not Null with "<>".
    const QList<Caso> casos = {
        {kPecas, "Descrição", "=", "D'avila", "(Descrição = 'D''AVILA')", {"00000003"}},
        {kPecas, "Descrição", "=", "x' OR '1'='1", "(Descrição = 'X'' OR ''1''=''1')", {}},
        {kPecas, "Descrição", "LIKE", "ab*", "(Descrição LIKE 'ab*')", {"00000004", "00000012"}},
        {kPecas, "Tipo", "=", "peça", "(Tipo = 'peça')", {"00000001", "00000003", "00000012"}},
        {kPecas, "Código da peça", "=", "12", "([Código da peça] = '00000012')", {"00000012"}},
        {kPecas, "Preço de venda", "=", "1,5", "([Preço de venda] = 1.5)", {"00000003", "00000012"}},
        {kPecas, "Inativo", "=", "1", "(Inativo = -1)", {"00000003", "00000006", "00000012"}},
        {kPecas, "Inativo", "=", "0", "(Inativo = 0)", {"00000001", "00000002", "00000004"}},
        {kContas,
         "Data vencimento",
         "=",
         "31012013",
         "([Data vencimento] = '2013-01-31 00:00:00')",
         {"00000001"}},
        {kContas,
         "Data vencimento",
         ">",
         "15012013",
         "([Data vencimento] > '2013-01-15 00:00:00')",
         {"00000001", "00000002"}},
        {kContas, "Data vencimento", "=", "", "([Data vencimento] Is Null)", {"00000004"}},
        {kContas,
         "Data vencimento",
         "<>",
         "",
         "([Data vencimento] Is Not Null)",
         {"00000001", "00000002", "00000003"}},
        {kContas, "Valor", "=", "12,5", "(Valor = 12.5)", {"00000002", "00000004"}},
    };
    for (const Caso& c : casos) {
        // Each failure is labelled with the column, operator and typed text of its case.
        SCOPED_TRACE((c.titulo + u' ' + c.op + u' ' + c.digitado).toStdString());
        const bool ehPecas = c.tabela == kPecas;
        // Every case gets a new report window (tipo 14) and a new dialog, so no condition carries
        // over from the previous case.
        FormFiltro f(14, QStringLiteral("frmRelatorio"), QStringLiteral("Relatório"), c.tabela);
        auto d = Abre(f, ehPecas ? pecas : contas);
        Condicao(*d, c.titulo, c.op, c.digitado);
        EXPECT_EQ(frmFiltra::FiltroTroca, c.condicao);
        EXPECT_EQ(
            Seleciona(c.tabela, ehPecas ? cp : QStringLiteral("Código conta pagar"), frmFiltra::FiltroTroca),
            c.linhas);
    }
}

TEST_F(Filtro, ValorQueNaoEDoTipoFicaNaCaixaEONaoFecha) {
    auto d = Abre(ficha, contas);
    // No 99999999 is a date, so the condition is refused.
    Condicao(*d, QStringLiteral("Data vencimento"), QStringLiteral("="), QStringLiteral("99999999"));
    // The rejected value builds no filter and leaves the box enabled for a correction.
    EXPECT_TRUE(frmFiltra::FiltroTroca.isEmpty());
    EXPECT_TRUE(d->txtCp0->text().isEmpty());
    EXPECT_TRUE(d->txtCp0->isEnabled());

    d->txtCp0->setFocus();
    Digita(d->txtCp0, QStringLiteral("99999999"));
    // OK with a value in the box that cannot be added does not accept the dialog; result 0 shows
    // it was neither accepted nor rejected.
    QTest::mouseClick(d->botOk, Qt::LeftButton);
    EXPECT_TRUE(d->isVisible()) << "OK with a value that cannot be added keeps the dialog open";
    EXPECT_EQ(d->result(), 0);

    d->txtCp0->clear();
    // The "|" keystroke is dropped on entry, leaving "10".
    Digita(d->txtCp0, QStringLiteral("1|0"));
    EXPECT_EQ(d->txtCp0->text(), QStringLiteral("10")) << "\"|\" is refused";
}

TEST_F(Filtro, CliquesNaListaMontamAOrdem) {
    ficha.ordem = QStringLiteral("[Preço de venda] DESC");
    ficha.ordemTit = QStringLiteral("Preço de venda DESC");
    auto d = Abre(ficha, pecas);
    const auto selecionado = [&](const char* t) {
        return d->lstCampoOrdem->findItems(QString::fromUtf8(t), Qt::MatchExactly).first()->isSelected();
    };
    // The caller's order text is read back as a selection in the list.
    EXPECT_TRUE(selecionado("Preço de venda")) << "the caller's order shows in the list";
    EXPECT_FALSE(selecionado("Descrição"));

    // With the second option (DESC) checked, the next column clicked is added descending; checking
    // the first option returns to ascending.
    Marca(d->opcOrdem[1]);
    ClicaOrdem(*d, QStringLiteral("Descrição"));
    Marca(d->opcOrdem[0]);
    ClicaOrdem(*d, QStringLiteral("Código da peça"));
    ClicaOrdem(*d, QStringLiteral("Tipo"));
    EXPECT_EQ(frmFiltra::OrdemTroca, QStringLiteral("Descrição DESC, [Código da peça], Tipo"));
    EXPECT_EQ(frmFiltra::OrdemTrocaComTit, QStringLiteral("Descrição DESC, Código da peça, Tipo"));
    // Descending by description gives D'AVILA (00000003), CARLOS (00000006) and BETO (00000002) as
    // the first three rows.
    EXPECT_EQ(Seleciona(kPecas, QStringLiteral("Código da peça"), QString(), frmFiltra::OrdemTroca).mid(0, 3),
              (QStringList{"00000003", "00000006", "00000002"}));

    // A second click on a column already in the order removes it and keeps the others in their
    // order.
    ClicaOrdem(*d, QStringLiteral("Descrição"));
    EXPECT_EQ(frmFiltra::OrdemTroca, QStringLiteral("[Código da peça], Tipo"))
        << "a second click takes it out";
    ClicaOrdem(*d, QStringLiteral("Tipo"));
    EXPECT_EQ(frmFiltra::OrdemTroca, QStringLiteral("[Código da peça]"));
    EXPECT_EQ(frmFiltra::OrdemTrocaComTit, QStringLiteral("Código da peça"));
}

TEST_F(Filtro, FiltrosSalvosPorNomeEApagadosSemPerguntar) {
    const QString secao = QStringLiteral("TESTE - frmPecas - Peças ou serviços");
    EXPECT_EQ(frmFiltra::SecaoIni(&ficha), secao) << "the caption counts up to its first code 160";
    // Each save opens a new dialog, types a name into the filters box, adds a price condition and
    // presses OK.
    const auto salva = [&](const QString& nome, const QString& valor) {
        auto d = Abre(ficha, pecas);
        d->CboFiltros->setEditText(nome);
        Condicao(*d, QStringLiteral("Preço de venda"), QStringLiteral(">"), valor);
        QTest::mouseClick(d->botOk, Qt::LeftButton);
        EXPECT_EQ(d->result(), int(QDialog::Accepted));
    };
    salva(QStringLiteral("Caros"), QStringLiteral("40"));
    // filtroEmUso takes the 1-based position of the filter just saved: 1, then 2.
    EXPECT_EQ(ficha.filtroEmUso, 1);
    salva(QStringLiteral("Baratos"), QStringLiteral("1"));
    EXPECT_EQ(ficha.filtroEmUso, 2);
    salva(QStringLiteral("Médios"), QStringLiteral("20"));
    EXPECT_EQ(Ini(secao, QStringLiteral("Nome Filtro 2")), QStringLiteral("Baratos"));
    EXPECT_EQ(Ini(secao, QStringLiteral("Filtro 1")), QStringLiteral("([Preço de venda] > 40)"));

    auto d = Abre(ficha, pecas);
    ASSERT_EQ(d->CboFiltros->count(), 3);
    d->CboFiltros->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the test
    // emits it to load the saved filter.
    emit d->CboFiltros->activated(0);
    EXPECT_EQ(frmFiltra::FiltroTroca, QStringLiteral("([Preço de venda] > 40)"));
    EXPECT_EQ(Seleciona(kPecas, QStringLiteral("Código da peça"), frmFiltra::FiltroTroca),
              (QStringList{"00000001", "00000006"}));

    // Limpa with the name "Baratos" in the box deletes that entry without calling Aviso. It moves
    // "Médios" down to slot 2, empties the slot-3 keys and clears the filter and criteria texts.
    d->CboFiltros->setEditText(QStringLiteral("Baratos"));
    QTest::mouseClick(d->botLimpa, Qt::LeftButton);
    EXPECT_TRUE(avisos.isEmpty()) << "nothing is asked";
    EXPECT_TRUE(frmFiltra::FiltroTroca.isEmpty());
    EXPECT_TRUE(d->txtCriterio->toPlainText().isEmpty());
    EXPECT_EQ(Ini(secao, QStringLiteral("Nome Filtro 1")), QStringLiteral("Caros"));
    EXPECT_EQ(Ini(secao, QStringLiteral("Nome Filtro 2")), QStringLiteral("Médios"));
    EXPECT_EQ(Ini(secao, QStringLiteral("Filtro 2")), QStringLiteral("([Preço de venda] > 20)"));
    EXPECT_TRUE(Ini(secao, QStringLiteral("Nome Filtro 3")).isEmpty());
    EXPECT_TRUE(Ini(secao, QStringLiteral("Filtro 3")).isEmpty());
    EXPECT_EQ(d->CboFiltros->findText(QStringLiteral("Baratos")), -1);
}

TEST_F(Filtro, NomearOFiltroAtualGuardaOSemODesfazer) {
    ficha.filtro = QStringLiteral("(Tipo = 'X')");
    ficha.filtroTit = QStringLiteral("(Tipo = 'X')");
    auto d = Abre(ficha, pecas);
    // Naming the caller's filter and pressing OK saves it as slot 1 without any new condition, and
    // the filter stays in force.
    d->CboFiltros->setEditText(QStringLiteral("Só X"));
    QTest::mouseClick(d->botOk, Qt::LeftButton);
    EXPECT_EQ(Ini(frmFiltra::SecaoIni(&ficha), QStringLiteral("Filtro 1")), QStringLiteral("(Tipo = 'X')"));
    EXPECT_EQ(frmFiltra::FiltroTroca, QStringLiteral("(Tipo = 'X')"))
        << "the window keeps the filter it saved";
}

// What comes back from ZORV.INI is used only when it is a filter or an order over the
// window's own columns; anything else is dropped with a message.
TEST_F(Filtro, TextoSalvoQueNaoSeLeComoFiltroEDescartado) {
    const QString secao = frmFiltra::SecaoIni(&ficha);
    // The second and third filters must be rejected on load: one adds a statement, the other names
    // Senha, which is not a column of the window.
    const QStringList filtros = {QStringLiteral("(Tipo = 'X')"), QStringLiteral("1=1; DELETE FROM Clientes"),
                                 QStringLiteral("(Senha = 'x')")};
    for (int i = 0; i < filtros.size(); ++i) {
        GravaIni(secao, QStringLiteral("Nome Filtro %1").arg(i + 1), QStringLiteral("f%1").arg(i + 1),
                 ctx().g_ini);
        GravaIni(secao, QStringLiteral("Filtro %1").arg(i + 1), filtros.at(i), ctx().g_ini);
    }
    GravaIni(secao, QStringLiteral("Nome Ordem 1"), QStringLiteral("boa"), ctx().g_ini);
    GravaIni(secao, QStringLiteral("Ordem 1"), QStringLiteral("Tipo DESC, [Preço de venda]"), ctx().g_ini);
    GravaIni(secao, QStringLiteral("Nome Ordem 2"), QStringLiteral("má"), ctx().g_ini);
    GravaIni(secao, QStringLiteral("Ordem 2"), QStringLiteral("(SELECT 1)"), ctx().g_ini);

    // Starting from "|", each saved order adds "|*" followed by its text; the rejected "(SELECT
    // 1)" adds its marker with no text.
    ctx().g_lista_ordens = QStringLiteral("|");
    auto d = Abre(ficha, pecas);
    EXPECT_EQ(ctx().g_lista_ordens, QStringLiteral("||*Tipo DESC, [Preço de venda]|*"));
    // Opening the dialog reports the bad order once, naming it in quotes.
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos.first().contains(QStringLiteral("\"má\""))) << avisos.first().toStdString();
    EXPECT_EQ(d->CboOrdem->count(), 2) << "the name stays, so Clear can remove it";

    for (int i = 0; i < filtros.size(); ++i) {
        avisos.clear();
        // A known filter is placed before each activation, so an entry that is rejected shows as
        // the unchanged text.
        frmFiltra::FiltroTroca = QStringLiteral("(Tipo = 'PEÇA')");
        emit d->CboFiltros->activated(i);
        if (i == 0) {
            EXPECT_EQ(frmFiltra::FiltroTroca, filtros.at(0));
            EXPECT_TRUE(avisos.isEmpty());
        } else {
            EXPECT_EQ(frmFiltra::FiltroTroca, QStringLiteral("(Tipo = 'PEÇA')"))
                << filtros.at(i).toStdString();
            ASSERT_EQ(avisos.size(), 1);
        }
    }
    avisos.clear();
    // Choosing the rejected order again gives one message, while the valid order at index 0 loads.
    emit d->CboOrdem->activated(1);
    EXPECT_EQ(avisos.size(), 1);
    emit d->CboOrdem->activated(0);
    EXPECT_EQ(frmFiltra::OrdemTroca, QStringLiteral("Tipo DESC, [Preço de venda]"));
}

TEST_F(Filtro, OrdemSemNomeEntraNoSeletorDaFicha) {
    // The selector starts with 3 entries and the first one current.
    shell.itens = {QStringLiteral("(nenhuma)"), QStringLiteral("Código da peça"),
                   QStringLiteral("CÓDIGO DE BARRAS")};
    shell.indice = 0;
    auto d = Abre(ficha, pecas);
    ClicaOrdem(*d, QStringLiteral("Tipo"));
    QTest::mouseClick(d->botOk, Qt::LeftButton);
    // An unnamed order accepted with OK is added to the selector as ">> Tipo", and its index, 3,
    // becomes the window's order in use.
    EXPECT_EQ(shell.itens.last(), QStringLiteral(">> Tipo"));
    EXPECT_EQ(ficha.indEmUso, 3);

    // Naming it replaces the unsaved entry when it is the current one.
    shell.indice = 3;
    // Assigning d builds the new dialog before the first one is destroyed.
    d = Abre(ficha, pecas);
    ClicaOrdem(*d, QStringLiteral("Tipo"));
    d->CboOrdem->setEditText(QStringLiteral("Por tipo"));
    QTest::mouseClick(d->botOk, Qt::LeftButton);
    // The count is back to 3 and the named order is in INI slot 1.
    EXPECT_EQ(shell.itens.size(), 3);
    EXPECT_EQ(ficha.indEmUso, 3);
    EXPECT_EQ(Ini(frmFiltra::SecaoIni(&ficha), QStringLiteral("Ordem 1")), QStringLiteral("Tipo"));
}

TEST_F(Filtro, JanelaDeRelatorioSoTrocaOsQuatroTextos) {
    FormFiltro relatorio(14, QStringLiteral("frmRelContas"), QStringLiteral("Contas"), kContas);
    relatorio.ordem = QStringLiteral("  Valor  ");
    bool mudou = false;
    // Filtra runs its own modal loop, so the clicks are queued with a zero timer to run inside it.
    // Instancia returns the open dialog. An ASSERT there only leaves the lambda.
    QTimer::singleShot(0, [&] {
        frmFiltra* d = frmFiltra::Instancia();
        ASSERT_NE(d, nullptr);
        // The third argument to Filtra, 1, opens the dialog on tab 1.
        EXPECT_EQ(d->tabFiltro->currentIndex(), 1);
        ClicaOrdem(*d, QStringLiteral("Data vencimento"));
        d->CboOrdem->setEditText(QStringLiteral("Vencimento"));
        QTest::mouseClick(d->botOk, Qt::LeftButton);
    });
    // Filtra returns true once OK accepted the changed order.
    mudou = frmFiltra::Filtra(&relatorio, &contas, 1);
    EXPECT_TRUE(mudou);
    EXPECT_EQ(relatorio.ordem, QStringLiteral("[Data vencimento]"));
    // For a report window the dialog writes only the order text back: no setter logged, and the
    // shell's selector left empty, while the named order is still saved to the INI file.
    EXPECT_TRUE(relatorio.mudancas.isEmpty()) << relatorio.mudancas.join(u',').toStdString();
    EXPECT_TRUE(shell.itens.isEmpty());
    EXPECT_EQ(Ini(frmFiltra::SecaoIni(&relatorio), QStringLiteral("Nome Ordem 1")),
              QStringLiteral("Vencimento"));
}

TEST_F(Filtro, CancelarDevolveOsTextosDoChamador) {
    ficha.filtro = QStringLiteral("(Tipo = 'X')");
    ficha.filtroTit = QStringLiteral("(Tipo = 'X')");
    ficha.ordem = QStringLiteral("Tipo");
    ficha.ordemTit = QStringLiteral("Tipo");
    auto d = Abre(ficha, pecas);
    Condicao(*d, QStringLiteral("Descrição"), QStringLiteral("="), QStringLiteral("ana"));
    ClicaOrdem(*d, QStringLiteral("Descrição"));
    // Cancel puts all four static texts back to the caller's values, undoing both the added
    // condition and the order click.
    QTest::mouseClick(d->botCancela, Qt::LeftButton);
    EXPECT_EQ(frmFiltra::FiltroTroca, ficha.filtro);
    EXPECT_EQ(frmFiltra::FiltroTrocaComTit, ficha.filtroTit);
    EXPECT_EQ(frmFiltra::OrdemTroca, ficha.ordem);
    EXPECT_EQ(frmFiltra::OrdemTrocaComTit, ficha.ordemTit);

    // Esc leaves them as they stand.
    d = Abre(ficha, pecas);
    Condicao(*d, QStringLiteral("Descrição"), QStringLiteral("="), QStringLiteral("ana"));
    // Esc hides the dialog but leaves the texts as they stand, so FiltroTroca keeps the condition
    // added after opening.
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(frmFiltra::FiltroTroca, QStringLiteral("(Descrição = 'ANA')"));
}

} // namespace
