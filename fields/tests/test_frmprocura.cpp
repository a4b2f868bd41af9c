// The key search dialog over a record form whose recordset reads a real SQLite database made
// from the structure file: the indexes it offers, the key rows it builds, and where the search
// leaves the form.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "RecordsetTeste.h"
#include "Contexto.h"
#include "ServicosShell.h"
#include "DBox.h"
#include "FormContract.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "Recursos.h"
#include "frmMsgErros.h"
#include "frmProcura.h"

using namespace zorv;

namespace {

// Table name used both as the form's table ident and as the recordset source, so the dialog and
// the data it moves point at the same table.
const QString kContas = QStringLiteral("Contas a receber");

class FormConta : public QWidget, public FormContract {
public:
    FormConta(const QString& tabela, GRecordSet* rs) : tabela_(tabela), rs_(rs) {
        setObjectName(QStringLiteral("frmContasReceber"));
        setWindowTitle(QStringLiteral("Contas a receber"));
    }
    int vgTipo() const override { return 1; }
    int vgCaracteristica() const override { return 1; }
    QString vgIdentTab() const override { return tabela_; }
    GRecordSet* vgTb() const override { return rs_; }
    bool vgTemBrowse() const override { return temBrowse; }
    bool vgEmBrowse() const override { return emBrowse; }
    // Only counted: reposicoes stays 0 when a search finds nothing and is 1 after one successful
    // search.
    void Reposition(bool, bool) override { ++reposicoes; }

    int reposicoes = 0;
    bool temBrowse = false, emBrowse = false;

private:
    QString tabela_;
    GRecordSet* rs_;
};

class ShellSeletor : public ServicosShell {
public:
    QString SeletorOrdemText() const override { return texto; }
    void AtualizaForm(QWidget* form) override { atualizados << form; }
    QString texto;
    QList<QWidget*> atualizados;
};

// Sends one click per character, with the key code of the upper-case letter and the character as
// typed as text, so masked boxes get both the key and its text as from a keyboard.
void Digita(QWidget* w, const QString& texto) {
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

class Procura : public ::testing::Test {
protected:
    // The resource file must open first, and the ASSERT stops the test if it does not. The rows go
    // in before the recordset opens, so it reads all four. Customer 10 owns accounts 1 and 2
    // (31/01 and 28/02), customer 20 owns account 3 (15/01) and customer 5 owns account 4 (01/03).
    void SetUp() override {
        ASSERT_TRUE(AbreArquivoRecursos());
        ctx().shell = &shell;
        // Warnings are recorded instead of shown, so a failed search does not wait on a box.
        frmProcura::Aviso = [this](const QString& t) { avisos << t; };
        // The error box is only counted. The tests expect it never to open.
        DBox::Instancia().ExibeJanela = [this](frmMsgErros&) { ++erros; };
        const QString sql =
            QStringLiteral("INSERT INTO \"Contas a receber\" (\"Código conta receber\", "
                           "\"Código do cliente\", \"Data vencimento\", \"Valor\") VALUES (?, ?, ?, ?)");
        const QList<QVariantList> linhas = {
            {"00000001", "00000010", teste::Dia(2013, 1, 31).TextoDataHora(), 10},
            {"00000002", "00000010", teste::Dia(2013, 2, 28).TextoDataHora(), 20},
            {"00000003", "00000020", teste::Dia(2013, 1, 15).TextoDataHora(), 30},
            {"00000004", "00000005", teste::Dia(2013, 3, 1).TextoDataHora(), 40},
        };
        for (const QVariantList& l : linhas)
            banco.Sql(sql, l);
        rs.SetDataBase(&banco.Banco());
        rs.SetSource(kContas);
        // Ordered by account code, so MoveFirst leaves the form on 00000001.
        rs.SetOrderBy(QStringLiteral("[Código conta receber]"));
        rs.OpenRecordSet();
        rs.MoveFirst();
    }
    // The static hooks are cleared because their lambdas capture this fixture and would outlive
    // it.
    void TearDown() override {
        frmProcura::Aviso = nullptr;
        DBox::Instancia().ExibeJanela = nullptr;
        ctx().shell = nullptr;
        FechaArquivoRecursos();
    }

    // Shows the dialog and makes it the active window so focus and key events reach its boxes.
    // Assigning the result again destroys the previous dialog.
    std::unique_ptr<frmProcura> Abre() {
        auto d = std::make_unique<frmProcura>(&form);
        d->show();
        QApplication::setActiveWindow(d.get());
        return d;
    }
    // Needs exactly one item with that exact text; otherwise the test stops and names the index.
    static void Escolhe(frmProcura& d, const QString& indice) {
        const auto itens = d.lstIndices->findItems(indice, Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1) << indice.toStdString();
        d.lstIndices->setCurrentItem(itens.first());
    }
    // Label texts of the key rows, one per column of the chosen index.
    static QStringList Rotulos(const frmProcura& d) {
        QStringList r;
        for (const QLabel* l : d.labChave)
            r << l->text();
        return r;
    }
    // Account code of the current record: where the search left the recordset.
    QString Atual() { return rs.FieldValue(QStringLiteral("Código conta receber")).toString(); }

    teste::BancoDeTeste banco{teste::Motor::SQLite};
    GRecordSet rs;
    FormConta form{kContas, &rs};
    ShellSeletor shell;
    QStringList avisos;
    int erros = 0;
};

TEST_F(Procura, OfereceOsIndicesVisiveisComUmaLinhaPorColuna) {
    auto d = Abre();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Procurar - Contas a receber"));
    ASSERT_EQ(d->lstIndices->count(), 3) << "the hidden Cod~lan index is not offered";
    EXPECT_EQ(d->lstIndices->currentRow(), 0);
    EXPECT_EQ(Rotulos(*d), QStringList{"Código conta receber"});
    // The second radio button, ">=", comes checked.
    EXPECT_TRUE(d->opcOper[1]->isChecked());
    EXPECT_EQ(d->Operador(), QStringLiteral(">="));
    // OK stays disabled until some key value is typed.
    EXPECT_FALSE(d->botOk->Enabled());

    Escolhe(*d, QStringLiteral("CLIENTE + VENCIMENTO"));
    EXPECT_EQ(Rotulos(*d), (QStringList{"Código do cliente", "Data vencimento"}));
    // The date column takes the date type and mask, while the customer code pads with "0".
    EXPECT_EQ(d->Campo(1)->DataType(), int(FormataCampos::Data));
    EXPECT_EQ(d->Campo(1)->Mask(), QStringLiteral("99/99/9999"));
    EXPECT_EQ(d->Campo(0)->StuffChar, QStringLiteral("0"));
    EXPECT_TRUE(d->txtCp.at(1)->isVisible());
    Escolhe(*d, QStringLiteral("Código conta receber"));
    EXPECT_EQ(d->NumeroLinhas(), 1);

    // The index that the main window's order selector shows comes chosen.
    shell.texto = QStringLiteral("cliente + vencimento");
    d = Abre();
    EXPECT_EQ(d->lstIndices->currentItem()->text(), QStringLiteral("CLIENTE + VENCIMENTO"));
    // The chosen two-column index gives two key rows.
    EXPECT_EQ(d->NumeroLinhas(), 2);
}

// The dialog is built without being shown. With no index offered it still keeps one key row.
TEST_F(Procura, TabelaSemIndiceVisivelDeixaALista) {
    GRecordSet parametros;
    parametros.SetDataBase(&banco.Banco());
    parametros.SetSource(QStringLiteral("Parâmetros"));
    FormConta f(QStringLiteral("Parâmetros"), &parametros);
    frmProcura d(&f);
    EXPECT_EQ(d.lstIndices->count(), 0);
    EXPECT_EQ(d.NumeroLinhas(), 1);
}

TEST_F(Procura, SoOSegundoValorDigitadoBuscaPeloSegundo) {
    // Set so the test can check that the form's own index is restored after the search.
    rs.SetIndex(QStringLiteral("Código conta receber"));
    auto d = Abre();
    Escolhe(*d, QStringLiteral("CLIENTE + VENCIMENTO"));
    d->txtCp.at(1)->setFocus();
    // Only the second box is filled. Through the mask 99/99/9999, "01022013" is 01/02/2013. In
    // customer + due date order the rows are (5, 01/03), (10, 31/01), (10, 28/02) and (20, 15/01).
    // The first with a date of at least 01/02 is account 00000004.
    Digita(d->txtCp.at(1), QStringLiteral("01022013"));
    EXPECT_TRUE(d->botOk->Enabled()) << "one value is enough";
    QTest::mouseClick(d->botOk, Qt::LeftButton);
    EXPECT_EQ(d->result(), int(QDialog::Accepted));
    EXPECT_EQ(Atual(), QStringLiteral("00000004")) << "first in key order from 01/02/2013, any customer";
    EXPECT_EQ(form.reposicoes, 1);
    EXPECT_EQ(shell.atualizados, QList<QWidget*>{&form});
    EXPECT_EQ(rs.Index(), QStringLiteral("Código conta receber")) << "the form's own index comes back";
    EXPECT_EQ(erros, 0);
}

TEST_F(Procura, ValorInexistenteAvisaEFicaOndeEstava) {
    auto d = Abre();
    // Clicks 6 pixels from the left edge at mid height, where the radio indicator sits, to pick
    // "=".
    QTest::mouseClick(d->opcOper[2], Qt::LeftButton, {}, QPoint(6, d->opcOper[2]->height() / 2));
    ASSERT_EQ(d->Operador(), QStringLiteral("="));
    // Leaves the form on 00000004 so the failed search can be seen not to move it.
    rs.MoveLast();
    d->txtCp.at(0)->setFocus();
    // No account equals "99": warning 9010 is raised, the dialog stays open and Reposition is not
    // called.
    Digita(d->txtCp.at(0), QStringLiteral("99"));
    QTest::mouseClick(d->botOk, Qt::LeftButton);
    EXPECT_EQ(avisos, QStringList{CarregaResString(9010)});
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Atual(), QStringLiteral("00000004"));
    EXPECT_EQ(form.reposicoes, 0);

    // The key's text is taken as the field formats it: Enter in the last box searches.
    d->txtCp.at(0)->clear();
    // The typed "3" finds 00000003, so the field's formatting fills the key to the stored width
    // before searching.
    Digita(d->txtCp.at(0), QStringLiteral("3"));
    QTest::keyClick(d->txtCp.at(0), Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(Atual(), QStringLiteral("00000003"));
    EXPECT_EQ(form.reposicoes, 1);
}

// A grid named grdBrowse on a form that has and shows a grid: the search must also move the grid's
// selection.
TEST_F(Procura, FormQueMostraAGradeSelecionaALinhaAchada) {
    form.temBrowse = form.emBrowse = true;
    auto* grade = new GListV(&form);
    grade->setObjectName(QStringLiteral("grdBrowse"));
    grade->SetRecordSet(&rs);
    grade->AddColumn(rs.Table()->Columns().Item(QStringLiteral("Código conta receber")));
    // Starts on row 0. In code order 00000003 is row 2, so the selection must change.
    grade->SelecionaItem(0);
    auto d = Abre();
    d->txtCp.at(0)->setFocus();
    Digita(d->txtCp.at(0), QStringLiteral("3"));
    QTest::mouseClick(d->botOk, Qt::LeftButton);
    EXPECT_EQ(Atual(), QStringLiteral("00000003"));
    EXPECT_EQ(grade->SelectedItem(), 2);
}

} // namespace
