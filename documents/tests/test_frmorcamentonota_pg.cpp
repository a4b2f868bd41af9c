// The quotation form, the quotation import opened from the service order, and the incoming invoice
// form in the real main window, on SQLite and PostgreSQL.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>

#include "Abridores.h"
#include "ApoioTeste.h"
#include "ComandosCadastro.h"
#include "DocumentosEntradaTeste.h"
#include "GAreaMDI.h"
#include "GBotao.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "GuardaTransacao.h"
#include "ItensNotaEntrada.h"
#include "JanelaCadastroTeste.h"
#include "ParcelasNotaEntrada.h"
#include "RegistroForms.h"
#include "RegistroOrcamentoNota.h"
#include "RelogioFixo.h"
#include "frmFrm00608.h"
#include "frmFrm00615.h"
#include "frmFrm00638.h"
#include "frmOrd_serv.h"

namespace zorv::teste {

namespace {

// Fixture for the quotation and incoming invoice forms inside the main window, run once for each
// engine the suite is instantiated with; its message boxes are answered yes and its clock is held
// fixed.
class JanelaDocumentos : public JanelaCadastroTeste {
protected:
    // Set in the constructor so both values are already in place when the base SetUp runs, which
    // gtest calls only after construction.
    JanelaDocumentos() {
        contadoresDeTeste = true;
        resposta = RESPOSTA_SIM;
    }
    // The base fixture comes first and may skip the test; only then is the invoice scenario loaded
    // and the forms registered, and the window's registered entries are refreshed last, after
    // every registration above.
    void SetUp() override {
        JanelaCadastroTeste::SetUp();
        if (IsSkipped()) return;
        PreparaCenarioNota(*banco);
        RegistraOrdemServico();
        RegistraFormsOrcamentoNota();
        janela->resize(1200, 900);
        janela->AtualizaEntradasRegistradas();
    }
    // Opens a form through the named menu entry, then raises the session flag g_inicia_alteracao;
    // the pointer is returned unchecked, so each caller asserts it.
    template <typename T> T* Abre(const char* menu) {
        T* f = AbrePeloMenu<T>(menu);
        sessao().g_inicia_alteracao = true;
        return f;
    }
    // A save counts as passed only when neither the error list nor the message boxes grew: with 2
    // entries before and 3 after it returns false. processEvents lets anything the save queued run
    // before the count is taken.
    bool Salva(QWidget* form) {
        short coluna = 0;
        const qsizetype antes = erros.size() + caixas.size();
        SalvaDados(form, coluna);
        QApplication::processEvents();
        return erros.size() + caixas.size() == antes;
    }
    static void Digita(FormataCampos* c, const QString& texto) { BancoFormTeste::Digita(Texto(c), texto); }
    // Types into a cell of a grid as a user does, and saves the row.
    void EditaCelula(GListV* g, int linha, int coluna, const QString& texto) {
        // Focus and a pass of the event loop come before the row and column are chosen, and
        // pre-editing is turned on before EditorCelula is asked for the cell's editor.
        g->setFocus();
        QApplication::processEvents();
        g->SelecionaItem(linha);
        g->SetCol(coluna);
        g->SetPreEditing(true);
        QWidget* editor = g->EditorCelula();
        // ASSERT_TRUE inside a void helper returns only from the helper; the calling test carries
        // on and meets the failure in its later checks.
        ASSERT_TRUE(editor);
        editor->setFocus();
        // Selecting the old text first makes the keystrokes replace it: typing 2 over a quantity
        // of 3 leaves 2, not 32 or 23.
        if (auto* le = qobject_cast<QLineEdit*>(editor)) le->selectAll();
        QTest::keyClicks(editor, texto);
        // SaveEdit stores the row; the following processEvents lets the grid's follow-up work run
        // before the test reads the database.
        g->SaveEdit();
        QApplication::processEvents();
    }
    // Reads the first cell of a query's first column as a number; an empty result reads as 0,
    // because QList::value gives an empty string past the end.
    double Numero(const QString& sql, const QVariantList& v = {}) { return Coluna(sql, v).value(0).toDouble(); }
    // Drops everything up to the first space of the last recorded box: for "X Clientes não
    // cadastrado" it returns "Clientes não cadastrado"; with no boxes it returns an empty string.
    QString Ultimo(const QStringList& l) { return l.isEmpty() ? QString() : l.last().section(u' ', 1); }

    // The fixed clock is why an emptied date entered again reads 10/02/2024 and why stock
    // movements booked here carry that day.
    RelogioFixo relogioFixo{QDateTime(QDate(2024, 2, 10), QTime(9, 30))};
};

using Q = frmFrm00615;
using N = frmFrm00608;

} // namespace

// A new quotation gets a code at once and starts on the first status option; saving then checks
// the customer before the date, and a saved quotation touches no stock or accounts.
TEST_P(JanelaDocumentos, OrcamentoNovoChecagensEStatus) {
    Q* f = Abre<Q>("Menu_309(2)");
    ASSERT_TRUE(f);
    IncluiRegistro(f);
    const QString codigo = f->txtCampoTab(0)->Text();
    EXPECT_FALSE(codigo.trimmed().isEmpty());
    EXPECT_TRUE(f->opcFrame0Cp(0)->isChecked());
    EXPECT_EQ(f->labopcFrame0()->text(), "0");
    // The checks in their order: an empty customer is "not registered" first.
    EXPECT_FALSE(Salva(f));
    EXPECT_EQ(Ultimo(caixas), "Clientes não cadastrado");
    f->txtCampoTab(1)->SetValue(QStringLiteral("00000001")); // a look-up field: its pick
    f->txtCampoTab(2)->SetValue(QString());
    EXPECT_FALSE(Salva(f));
    EXPECT_EQ(Ultimo(caixas), "Data não pode ser vazio!");
    // The refusal gives the keyboard back to the empty date as it is; entering it gives today.
    EXPECT_EQ(QApplication::focusWidget(), Texto(f->txtCampoTab(2)));
    // With the mask's slashes, underscores and spaces removed nothing is left, so the field is
    // still empty after the refusal.
    EXPECT_TRUE(f->txtCampoTab(2)->Text().remove(QRegularExpression("[/_ ]")).isEmpty());
    // Leaving for the customer field and coming back counts as entering the date, which fills it
    // from the fixed clock.
    Texto(f->txtCampoTab(1))->setFocus();
    Texto(f->txtCampoTab(2))->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->txtCampoTab(2)->Text(), "10/02/2024");
    // The second status option is what makes the stored status 1 checked below.
    QTest::mouseClick(f->opcFrame0Cp(1), Qt::LeftButton);
    EXPECT_TRUE(Salva(f)) << caixas.join('\n').toStdString();
    EXPECT_EQ(Coluna("SELECT \"Nome do cliente\" || '|' || CAST(\"Situação do orçameto\" AS TEXT) FROM \"Orçamento\""),
              QStringList{"JOSÉ DA SILVA|1"});
    // Saving a quotation writes nothing to stock, payables or receivables; the table name is
    // streamed so a failure says which one.
    for (const char* t : {"Movimentação do estoque", "Contas a pagar", "Contas a receber"})
        EXPECT_EQ(Numero(QStringLiteral("SELECT Count(*) FROM \"%1\"").arg(QString::fromUtf8(t))), 0) << t;
}

// Header total 100 matches its lines, 2 × 10 plus 1 × 80; raising the first line to 3 makes it 30
// and the header 100 − 20 + 30 = 110, a refused quantity of 0 leaves 110, and the form's delete
// removes lines and header together.
TEST_P(JanelaDocumentos, OrcamentoTotalPelaGradeEExclusaoLevaAsLinhasPrimeiro) {
    InsereOrcamento(*banco, QStringLiteral("00000007"), QStringLiteral("00000001"), 0, 100);
    InsereItemOrcamento(*banco, QStringLiteral("00000007"), 1, QStringLiteral("00000002"), 2, 10);
    InsereItemOrcamento(*banco, QStringLiteral("00000007"), 2, QStringLiteral("00000003"), 1, 80);
    // The relation of the structure refuses the header's delete while lines remain.
    EXPECT_EQ(NumeroDoErro([&] { Sql("DELETE FROM \"Orçamento\""); }), 3201);
    Q* f = Abre<Q>("Menu_309(2)");
    ASSERT_TRUE(f);
    GListV* g = f->Itens();
    // ASSERT stops the test if the grid did not load both lines, since the edits below address row
    // 0.
    ASSERT_EQ(f->RecordsetDaGrade(0)->RecordCount(), 2);
    EditaCelula(g, 0, 2, "3");
    const auto total = [&] { return Numero("SELECT \"Total\" FROM \"Orçamento\""); };
    EXPECT_DOUBLE_EQ(total(), 110) << caixas.join('\n').toStdString();
    EXPECT_EQ(Coluna("SELECT CAST(\"Total\" AS TEXT) FROM \"Itens do orçamento\" WHERE \"Seq\" = 1").value(0).toDouble(), 30);
    // A quantity of 0 is refused by the grid, and the error is recorded with the GListV prefix.
    EditaCelula(g, 0, 2, "0");
    EXPECT_EQ(textosErro.value(0), "GListV: Quantidade inválido!");
    // The refused edit is cancelled so the grid is not left mid-edit when the delete runs.
    g->CancelEdit();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(total(), 110) << "a refused row leaves the total alone";
    // The delete takes each line off the total inside the delete's transaction, then the header goes.
    EXPECT_TRUE(ExcluiRegistro(f)) << textosErro.join(u'\n').toStdString() << caixas.join(u'\n').toStdString();
    EXPECT_EQ(Numero("SELECT Count(*) FROM \"Itens do orçamento\""), 0);
    EXPECT_EQ(Numero("SELECT Count(*) FROM \"Orçamento\""), 0);
}

// Quotation item 2 × 10 raised to 3 shows 30,00; invoice item 3 × 10 less 1,50 lowered to 2 shows
// 20 − 1,50 = 18,50; the new rows show 2 × 7,50 = 15,00 and 4 × 2,50 = 10,00.
TEST_P(JanelaDocumentos, TotalDaLinhaAparecePelaGradeDepoisDeGravada) {
    InsereOrcamento(*banco, QStringLiteral("00000007"), QStringLiteral("00000001"), 0, 20);
    InsereItemOrcamento(*banco, QStringLiteral("00000007"), 1, QStringLiteral("00000002"), 2, 10);
    const QString nota = QStringLiteral("00000005");
    InsereNota(*banco, nota, QStringLiteral("0000001"), QStringLiteral("00004567"), QDate(2024, 1, 31));
    {
        // The invoice item is inserted and its effects applied under one transaction guard,
        // committed by Confirma, so the invoice form opens on a line already booked.
        GuardaTransacao g(*banco);
        Sql("INSERT INTO \"Itens da nota de entrada\" (\"Código da entrada\", \"Item\", \"Código da peça\", "
            "\"Quantidade\", "
            "\"Valor unitário\", \"Valor do desconto\") VALUES (?, 1, '00000001', 3, 10, 1.5)",
            {nota});
        ItemNota i{nota, 1, QStringLiteral("00000001"), 3000, Dinheiro::DeDouble(10), Dinheiro::DeDouble(1.5),
                   0};
        // The row's Int~lan is read back after the insert, so Aplica works on the row just
        // written; the table holds only this row.
        i.intLan = Coluna("SELECT \"Int~lan\" FROM \"Itens da nota de entrada\"").value(0).toLongLong();
        ItensNotaEntrada(*banco).Aplica(i, true);
        g.Confirma();
    }
    // A stored row changed, then a new row typed on the insert line: each one's computed total
    // shows as soon as the row is stored.
    const struct {
        const char* menu;
        int total; // the grid's computed column
        const char* quantidade;
        const char* alterada;
        QStringList nova; // the start of the part's description, quantity, unit price
        const char* daNova;
    } casos[] = {
        {"Menu_309(2)", 4, "3", "30,00", {"FILT", "2", "7,50"}, "15,00"},
        {"Menu_309(1)", 5, "2", "18,50", {"PAST", "4", "2,50"}, "10,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.menu);
        // Both forms are opened as ModeloCadastro, so the same steps serve the quotation and the
        // invoice.
        auto* f = Abre<ModeloCadastro>(c.menu);
        ASSERT_TRUE(f);
        GListV* g = f->Grid().value(0);
        EditaCelula(g, 0, 2, QString::fromLatin1(c.quantidade));
        EXPECT_EQ(g->TextoCelula(0, c.total), QString::fromLatin1(c.alterada));
        // The grid's last row is the insert line, where the new row is typed.
        const int linha = g->ItemCount() - 1;
        for (int coluna = 1; coluna <= 3; ++coluna)
            DigitaCelula(g, linha, coluna, c.nova.at(coluna - 1));
        g->SaveEdit();
        QApplication::processEvents();
        // After SaveEdit the recordset must hold the stored row and the new one; the message boxes
        // and errors are printed if not.
        ASSERT_EQ(f->RecordsetDaGrade(0)->RecordCount(), 2)
            << (caixas + textosErro).join(u'\n').toStdString();
        EXPECT_EQ(g->TextoCelula(0, c.total), QString::fromLatin1(c.alterada));
        EXPECT_EQ(g->TextoCelula(1, c.total), QString::fromLatin1(c.daNova));
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
        // Closing every subwindow lets the next case open its form afresh.
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
    }
}

// Without a report form registered the print button only warns; with one registered it creates the
// report window, hands it the filter for the current quotation, here 00000008, and shows it.
TEST_P(JanelaDocumentos, ImprimirEntregaSoOOrcamentoAtualOuAvisaSemRelatorio) {
    InsereOrcamento(*banco, QStringLiteral("00000007"), QStringLiteral("00000001"));
    InsereOrcamento(*banco, QStringLiteral("00000008"), QStringLiteral("00000002"));
    Q* f = Abre<Q>("Menu_309(2)");
    ASSERT_TRUE(f);
    caixas.clear();
    QTest::mouseClick(f->Botao(0), Qt::LeftButton);
    EXPECT_EQ(Ultimo(caixas), CarregaResString(13044));
    // A stand-in for the report window: the real one belongs to the report subsystem.
    QPointer<QWidget> relatorio;
    // The factory writes into a QPointer, which turns null if the widget is destroyed, so the
    // ASSERT below also checks the window still lives.
    RegistroForms::Instancia().RegistraForm(QStringLiteral("frmRel00618"), [&](QWidget* p) {
        relatorio = new QWidget(p);
        return relatorio.data();
    });
    QTest::mouseClick(f->Botao(0), Qt::LeftButton);
    // The registration is removed right after the click so it reaches no other test.
    RegistroForms::Instancia().Remove(QStringLiteral("frmRel00618"));
    ASSERT_TRUE(relatorio);
    EXPECT_EQ(relatorio->property("vgFiltraSoUm").toString(), "[Código do orçamento] = '00000008'");
    EXPECT_TRUE(relatorio->isVisible());
}

// Order 00000123 belongs to customer 00000001; quotation 7 is that customer's with status 1 and
// two lines, 8 belongs to customer 00000002, and 9 is customer 1's with status 3. Only 7 passes
// the filter, and importing it copies its two lines to the order and sets its status to 3.
TEST_P(JanelaDocumentos, ImportacaoPelaOrdemRecusaOutroClienteEImportaEFecha) {
    const QString os = QStringLiteral("00000123");
    InsereOrdem(*banco, os, QStringLiteral("ABC1234"), QStringLiteral("00000001"), QStringLiteral("JOSÉ DA SILVA"),
                QDate(2024, 1, 31));
    InsereOrcamento(*banco, QStringLiteral("00000007"), QStringLiteral("00000001"), 1, 175);
    InsereItemOrcamento(*banco, QStringLiteral("00000007"), 1, QStringLiteral("00000001"), 3, 25);
    InsereItemOrcamento(*banco, QStringLiteral("00000007"), 2, QStringLiteral("00000003"), 2, 50);
    InsereOrcamento(*banco, QStringLiteral("00000008"), QStringLiteral("00000002"), 0, 10);
    InsereOrcamento(*banco, QStringLiteral("00000009"), QStringLiteral("00000001"), 3, 10);
    // The order form is opened through the registry, and its import button must be enabled before
    // the click opens the dialog.
    auto* ordem = qobject_cast<frmOrd_serv*>(janela->Abre().AbreRegistro(QStringLiteral("frmOrd_serv")));
    ASSERT_TRUE(ordem);
    QApplication::processEvents();
    ASSERT_TRUE(ordem->Botao(2)->isEnabled());
    QTest::mouseClick(ordem->Botao(2), Qt::LeftButton);
    QApplication::processEvents();
    // A QPointer to the dialog turns null when the dialog is deleted, which is how its closing is
    // checked below.
    QPointer<frmFrm00638> d = qobject_cast<frmFrm00638*>(janela->Abre().FormAberto(QStringLiteral("frmFrm00638")));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Lblcod_os->Value().toString(), os);
    EXPECT_EQ(d->Lblcod_cli->Value().toString(), "00000001");
    // The look-up lists only this customer's quotations awaiting or approved.
    d->Lblcod_orc->CtPriWidget()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d->Lblcod_orc->Filter(),
              "(([Situação do orçameto] = 0) OR [Situação do orçameto] = 1) AND [Código do cliente] = '00000001'");
    for (const char* outro : {"00000008", "00000009"}) {
        caixas.clear();
        d->Lblcod_orc->SetValue(QString::fromUtf8(outro));
        QTest::mouseClick(d->botOk, Qt::LeftButton);
        QApplication::processEvents();
        // The look-up knows only the listed quotations; a code past it is refused by the import's own rule.
        const QString recusa = Ultimo(caixas);
        EXPECT_TRUE(recusa == CarregaResString(13040) || recusa == "Orçamento não cadastrado") << recusa.toStdString();
        // ASSERT_TRUE stops the loop if the dialog was closed, since the next case needs it.
        ASSERT_TRUE(d) << "a refusal keeps the dialog open";
    }
    d->Lblcod_orc->SetValue(QStringLiteral("00000007"));
    QTest::mouseClick(d->botOk, Qt::LeftButton);
    // The close waits for the handler to return, then happens on the next turn of the loop.
    EXPECT_TRUE(d) << "still open while its handler runs";
    QApplication::processEvents();
    // processEvents outside a running event loop does not deliver deferred deletes, so they are
    // sent by hand before checking the dialog is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(d);
    EXPECT_EQ(Numero("SELECT Count(*) FROM \"Itens da os\""), 2);
    EXPECT_EQ(Numero("SELECT \"Situação do orçameto\" FROM \"Orçamento\" WHERE \"Código do orçamento\" = '00000007'"), 3);
    EXPECT_EQ(ordem->RecordsetDaGrade(0)->RecordCount(), 2) << "the order form shows the new items";
}

// A new invoice starts with price updating on and one installment; Gerar stays disabled until it
// is stored; the save checks supplier, then number, then date; the stored invoice then enables
// Gerar, which refuses a total of 0.
TEST_P(JanelaDocumentos, NotaNovaGerarDesligadoEChecagensNaOrdem) {
    N* f = Abre<N>("Menu_309(1)");
    ASSERT_TRUE(f);
    IncluiRegistro(f);
    EXPECT_TRUE(f->ChkCp(0)->isChecked()) << "a new invoice updates prices";
    EXPECT_EQ(f->txtCampoTab(8)->Value().toInt(), 1);
    f->txtCampoTab(7)->SetValue(QStringLiteral("DUPLICATA"));
    f->Reposition(false, true);
    // The button's state is read only after Reposition has run.
    EXPECT_FALSE(f->Botao(0)->isEnabled()) << "Gerar waits for the invoice to be stored";
    EXPECT_FALSE(Salva(f));
    EXPECT_EQ(Ultimo(caixas), "Fornecedores não cadastrado");
    f->txtCampoTab(1)->SetValue(QStringLiteral("0000001")); // a look-up field: its pick
    EXPECT_FALSE(Salva(f));
    EXPECT_EQ(Ultimo(caixas), "Nº da nota não pode ser vazio!");
    Digita(f->txtCampoTab(2), "4567");
    f->txtCampoTab(3)->SetValue(QString());
    EXPECT_FALSE(Salva(f));
    EXPECT_EQ(Ultimo(caixas), "Data não pode ser vazio!");
    Digita(f->txtCampoTab(3), "31012024");
    EXPECT_TRUE(Salva(f)) << caixas.join('\n').toStdString();
    // The price-updating flag is stored as -1 from the checked box, next to the supplier's name
    // taken from its code.
    EXPECT_EQ(Coluna("SELECT \"Nome fantasia/nome\" || '|' || CAST(\"Atualiza preço\" AS TEXT) FROM \"Nota de entrada\""),
              QStringList{"DISTRIBUIDORA SUL|-1"});
    f->Reposition(false, true);
    EXPECT_TRUE(f->Botao(0)->isEnabled());
    // Gerar is refused for a total of 0.
    caixas.clear();
    QTest::mouseClick(f->Botao(0), Qt::LeftButton);
    EXPECT_EQ(Ultimo(caixas), CarregaResString(13042));
}

// Gerar on a stored invoice: a split below 0,01 is refused before anything is written, naming the
// largest count; a valid one stores payables of at least 0,01, the last taking the rest.
TEST_P(JanelaDocumentos, GerarRecusaParcelasAbaixoDeUmCentavo) {
    // Each case sets the stored total by SQL. The expected numbers fit each installment rounded to
    // the cent with the last taking the rest: 0,65 in 12 gives eleven of 0,05 and a last of 0,10;
    // 0,66 in 12 gives eleven of 0,06 that use up 0,66, so it is refused with 11 as the largest
    // count; 0,10 allows at most ten installments of 0,01.
    const QString nota = QStringLiteral("00000005");
    InsereNota(*banco, nota, QStringLiteral("0000001"), QStringLiteral("00004567"), QDate(2024, 1, 31));
    N* f = Abre<N>("Menu_309(1)");
    ASSERT_TRUE(f);
    const struct {
        const char* total;
        const char* parcelas;
        int maximo;
        double ultima; // 0: refused
    } casos[] = {{"0.10", "12", 10, 0}, {"0.66", "12", 11, 0}, {"0.65", "12", 12, 0.10}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.total) + "/" + c.parcelas);
        // Both tables are emptied so each case counts only what its own Gerar wrote.
        Sql("DELETE FROM \"Contas a pagar\"");
        Sql("DELETE FROM \"Pagamentos da entrada\"");
        Sql(QStringLiteral("UPDATE \"Nota de entrada\" SET \"Total da nota\" = %1").arg(QString::fromLatin1(c.total)));
        // The record is reloaded after the SQL update so the form sees the new total before the
        // payment fields are filled.
        f->Reposition(true, true);
        f->txtCampoTab(7)->SetValue(QStringLiteral("DUPLICATA"));
        f->txtCampoTab(8)->SetValue(QByteArray(c.parcelas).toInt());
        f->Reposition(false, true);
        ASSERT_TRUE(f->Botao(0)->isEnabled());
        caixas.clear();
        QTest::mouseClick(f->Botao(0), Qt::LeftButton);
        // ultima 0 marks a refused case: the message names the largest count and neither table
        // holds a row.
        if (c.ultima == 0) {
            EXPECT_EQ(Ultimo(caixas), RecusaParcelas(c.maximo));
            EXPECT_EQ(Numero("SELECT Count(*) FROM \"Pagamentos da entrada\""), 0);
            EXPECT_EQ(Numero("SELECT Count(*) FROM \"Contas a pagar\""), 0);
            continue;
        }
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join('|').toStdString();
        EXPECT_EQ(Numero("SELECT Count(*) FROM \"Pagamentos da entrada\""), QByteArray(c.parcelas).toInt());
        EXPECT_GE(Numero("SELECT MIN(\"Valor\") FROM \"Pagamentos da entrada\""), 0.01);
        EXPECT_NEAR(Numero("SELECT SUM(\"Valor\") FROM \"Pagamentos da entrada\""), QByteArray(c.total).toDouble(), 1e-9);
        EXPECT_NEAR(Numero("SELECT \"Valor\" FROM \"Pagamentos da entrada\" ORDER BY \"Parcela\" DESC LIMIT 1"), c.ultima,
                    1e-9);
        EXPECT_GE(Numero("SELECT MIN(\"Valor\") FROM \"Contas a pagar\""), 0.01);
    }
}

TEST_P(JanelaDocumentos, ItensDaNotaPelaGradeEExclusaoTudoOuNada) {
    const QString nota = QStringLiteral("00000005");
    InsereNota(*banco, nota, QStringLiteral("0000001"), QStringLiteral("00004567"), QDate(2024, 1, 31));
    ItemNota i{nota, 1, QStringLiteral("00000001"), 3000, Dinheiro::DeDouble(10), Dinheiro::DeDouble(1.5), 0};
    {
        GuardaTransacao g(*banco);
        Sql("INSERT INTO \"Itens da nota de entrada\" (\"Código da entrada\", \"Item\", \"Código da peça\", \"Quantidade\", "
            "\"Valor unitário\", \"Valor do desconto\") VALUES (?, 1, '00000001', 3, 10, 1.5)",
            {nota});
        i.intLan = Coluna("SELECT \"Int~lan\" FROM \"Itens da nota de entrada\"").value(0).toLongLong();
        ItensNotaEntrada(*banco).Aplica(i, true);
        g.Confirma();
    }
    // GeraParcelas returns an empty string on success, asserted before the form opens on its two
    // installments.
    ASSERT_EQ(ParcelasNotaEntrada(*banco).GeraParcelas(nota, QStringLiteral("DUPLICATA"), 2, false), "");
    N* f = Abre<N>("Menu_309(1)");
    ASSERT_TRUE(f);
    GListV* itens = f->Grid().value(0);
    ASSERT_EQ(f->RecordsetDaGrade(0)->RecordCount(), 1);
    ASSERT_EQ(f->RecordsetDaGrade(1)->RecordCount(), 2);
    // A discount above the gross amount is refused on its column.
    EditaCelula(itens, 0, 4, "31");
    EXPECT_EQ(textosErro.value(0), "GListV: " + CarregaResString(13041));
    itens->CancelEdit();
    QApplication::processEvents();
    // 3 to 2: the same movement row rewritten, stock and totals moved by the difference.
    EditaCelula(itens, 0, 2, "2");
    EXPECT_EQ(Coluna("SELECT CAST(\"Total da nota\" AS TEXT) FROM \"Nota de entrada\"").value(0).toDouble(), 18.5);
    EXPECT_EQ(Numero("SELECT \"Estoque atual\" FROM \"Peças ou serviços\" WHERE \"Código da peça\" = '00000001'"), 5);
    EXPECT_EQ(Numero("SELECT Count(*) FROM \"Movimentação do estoque\""), 1);
    EXPECT_EQ(Numero("SELECT \"Quantidade\" FROM \"Movimentação do estoque\""), 2);

    // A paid payable stops the invoice's delete: nothing goes, seen from another connection.
    Sql("UPDATE \"Contas a pagar\" SET \"Situação pg\" = 'PAGO' WHERE \"Número conta pagar\" LIKE '%/02'");
    // A second connection to the same database sees only committed rows, so its counts show the
    // refused delete left nothing half done.
    GConnection outra;
    GDataBase* b2 = GetParam() == Motor::SQLite ? BancoSQLite(outra, casa.Dir(), nomeBanco) : BancoPostgreSQL(outra, nomeBanco);
    b2->OpenConnection(false);
    const auto conta = [&](const char* tabela) {
        QSqlQuery q = b2->Execute(QStringLiteral("SELECT Count(*) FROM \"%1\"").arg(QString::fromUtf8(tabela)), {}, true);
        // -1 when the count query returns no row, which no expected count matches.
        return q.next() ? q.value(0).toInt() : -1;
    };
    f->Reposition(true, true);
    EXPECT_FALSE(ExcluiRegistro(f));
    // Reloaded after the refusal so the next delete starts from the stored record.
    f->Reposition(true, true);
    const std::pair<const char*, int> antes[] = {{"Nota de entrada", 1}, {"Itens da nota de entrada", 1},
                                                 {"Pagamentos da entrada", 2}, {"Contas a pagar", 2},
                                                 {"Movimentação do estoque", 1}};
    for (const auto& [tabela, n] : antes)
        EXPECT_EQ(conta(tabela), n) << tabela;
    EXPECT_EQ(Numero("SELECT \"Estoque atual\" FROM \"Peças ou serviços\" WHERE \"Código da peça\" = '00000001'"), 5);
    // Open again: everything goes together, stock back.
    Sql("UPDATE \"Contas a pagar\" SET \"Situação pg\" = 'ABERTO'");
    f->Reposition(true, true);
    EXPECT_TRUE(ExcluiRegistro(f));
    for (const char* tabela : {"Nota de entrada", "Itens da nota de entrada", "Pagamentos da entrada", "Contas a pagar",
                               "Movimentação do estoque"})
        EXPECT_EQ(conta(tabela), 0) << tabela;
    // Stock returns to 3 once the delete takes back the 2 units still booked.
    EXPECT_EQ(Numero("SELECT \"Estoque atual\" FROM \"Peças ou serviços\" WHERE \"Código da peça\" = '00000001'"), 3);
    outra.Clear();
}

// Disabled: a date typed into the stored invoice's date field does not reach the record on save
// (the invoice keeps its old date), so the items have nothing to follow; AtualizaDataItens itself
// is tested in test_notaentrada_pg.
TEST_P(JanelaDocumentos, SoADataDaNotaMudaEOsItensAcompanham) {
    const QString codigo = QStringLiteral("00000005");
    InsereNota(*banco, codigo, QStringLiteral("0000001"), QStringLiteral("00004567"), QDate(2024, 1, 31));
    N* f = Abre<N>("Menu_309(1)");
    ASSERT_TRUE(f);
    // An item booked as the grid books it; then only the date changes: the item follows.
    {
        GuardaTransacao g(*banco);
        // An empty discount here, matching the 0 written to the row.
        ItemNota i{codigo, 1, QStringLiteral("00000001"), 2000, Dinheiro::DeDouble(10), {}, 0};
        Sql("INSERT INTO \"Itens da nota de entrada\" (\"Código da entrada\", \"Item\", \"Código da peça\", \"Quantidade\", "
            "\"Valor unitário\", \"Valor do desconto\") VALUES (?, 1, '00000001', 2, 10, 0)",
            {codigo});
        i.intLan = Coluna("SELECT \"Int~lan\" FROM \"Itens da nota de entrada\"").value(0).toLongLong();
        ItensNotaEntrada(*banco).Aplica(i, true);
        g.Confirma();
    }
    f->Reposition(true, true);
    // LigaDesligaAlterar is called only when the switch is not already on.
    if (f->vgAlterar() != kVerdadeiro) f->LigaDesligaAlterar();
    Digita(f->txtCampoTab(3), "15022024");
    // Tab leaves the date field so its value is taken before the save.
    QTest::keyClick(Texto(f->txtCampoTab(3)), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(Salva(f)) << caixas.join('\n').toStdString();
    EXPECT_EQ(Coluna("SELECT substr(CAST(\"Data\" AS TEXT), 1, 10) FROM \"Itens da nota de entrada\""),
              QStringList{"2024-02-15"});
    // The stock movement keeps the date it was booked with, the fixed clock's day, while the
    // item's date follows the invoice.
    EXPECT_EQ(Coluna("SELECT substr(CAST(\"Data\" AS TEXT), 1, 10) FROM \"Movimentação do estoque\""),
              QStringList{"2024-02-10"});
}


// Every TEST_P above runs once on SQLite and once on PostgreSQL, named by NomeMotorTeste.
INSTANTIATE_TEST_SUITE_P(Motores, JanelaDocumentos, ::testing::Values(Motor::SQLite, Motor::PostgreSQL), NomeMotorTeste);

} // namespace zorv::teste
