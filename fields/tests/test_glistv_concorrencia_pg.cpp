// The grid's row save while another workstation changes the same row, on SQLite and
// PostgreSQL, with and without a drop-down column: the grid saves long after it read the row,
// so its save must compare with what it showed; a row changed since is refused and read again,
// never overwritten.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "ConexaoAplicacao.h"
#include "RecordsetTeste.h"
#include "DBox.h"
#include "FormataCampos.h"
#include "GListV.h"
#include "GListVDados.h"
#include "GListVLista.h"
#include "GTable.h"
#include "Recursos.h"
#include "Twips.h"
#include "frmMsgErros.h"

using namespace zorv;
using teste::Motor;

namespace {

const QString kVeiculos = QStringLiteral("SELECT * FROM [Veiculos do cliente]");

class GradeDuasEstacoes : public ::testing::TestWithParam<std::tuple<Motor, bool>> {
protected:
    void SetUp() override {
        const auto [motor, lista] = GetParam();
        if (motor == Motor::PostgreSQL && !teste::TemPostgreSQL())
            GTEST_SKIP() << "sem servidor PostgreSQL (ZORV_PG_SOCKET)";
        FixaTwipsPorPixel(15);
        b = std::make_unique<teste::BancoDeTeste>(motor);
        ASSERT_TRUE(AbreArquivoRecursos());
        teste::InsereClientes(*b);
        b->Sql("INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\", \"Cor\", "
               "\"Modelo\") VALUES (?, ?, ?, ?)",
               {"00000001", "ABC1234", "AZUL", "GOL"});
        // The grid's workstation: a connection of its own to the same database.
        GDataBase* banco = motor == Motor::SQLite ? teste::BancoSQLite(conexao, b->Casa().Dir())
                                                  : teste::BancoPostgreSQL(conexao, b->Banco().DataBaseName());
        banco->OpenConnection();
        DefineConexaoAplicacao(&conexao);
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& janela) {
            erros << QString::number(DBox::Instancia().NumErro()) + u' ' + DBox::Instancia().Description;
            janela.close();
        };
        janela = std::make_unique<QWidget>();
        janela->resize(640, 400);
        grade = new GListV(janela.get());
        grade->setGeometry(0, 0, 640, 400);
        grade->Lista()->Define(PropGrade::FullRowSelect, false);
        grade->SetAllowEdit(true);
        grade->OpenRecordSet(kVeiculos, 1);
        if (lista) {
            const int c = grade->Dados().NumeroColuna(QStringLiteral("Código do cliente"));
            grade->SetColumnConfig(c, "ComboTable", "Clientes");
            grade->SetColumnConfig(c, "ComboFieldCapture", "Código do cliente");
            grade->SetColumnConfig(c, "ComboFieldsList", "Nome do cliente");
            grade->SetColumnConfig(c, "ComboFieldsRelation",
                                   "[Veiculos do cliente].[Código do cliente] = [Clientes].[Código do cliente]");
            grade->OpenRecordSet(kVeiculos, 1, false, {}, {}, -1, 1, false, true);
        }
        janela->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        janela.reset();
        DBox::Instancia().ExibeJanela = nullptr;
        DefineConexaoAplicacao(nullptr);
        conexao.Clear();
        b.reset();
        FechaArquivoRecursos();
        FixaTwipsPorPixel(0);
    }
    // Types into the cell of the first row as a user does, and saves the row.
    void DigitaESalva(const char* coluna, const QString& texto) {
        grade->SelecionaItem(0);
        grade->SetCol(grade->Dados().NumeroColuna(QString::fromUtf8(coluna)));
        grade->SetPreEditing(true);
        QWidget* editor = grade->EditorCelula();
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        if (auto* le = qobject_cast<QLineEdit*>(editor)) le->selectAll();
        QTest::keyClicks(editor, texto);
        ASSERT_TRUE(grade->Editing());
        grade->SaveEdit();
    }
    QStringList Veiculo() { return b->Coluna("SELECT \"Cor\" || '|' || \"Modelo\" FROM \"Veiculos do cliente\""); }
    QString Celula(const char* coluna) {
        return grade->TextoCelula(0, grade->Dados().NumeroColuna(QString::fromUtf8(coluna)));
    }

    std::unique_ptr<teste::BancoDeTeste> b;
    GConnection conexao;
    std::unique_ptr<QWidget> janela;
    GListV* grade = nullptr;
    QStringList erros;
};

} // namespace

TEST_P(GradeDuasEstacoes, LinhaMudadaNaOutraEstacaoDepoisDeMostradaNaoESobrescrita) {
    ASSERT_EQ(Celula("Cor"), "AZUL");
    // With the drop-down column the grid's recordset joins the lookup table and writes by
    // generated statements.
    if (std::get<1>(GetParam()))
        ASSERT_NE(grade->Dados().Rs()->Table()->Columns().Item("Nome do cliente_Clientes"), nullptr);
    // The other workstation saves the row the grid is showing.
    b->Sql("UPDATE \"Veiculos do cliente\" SET \"Cor\" = 'PRATA' WHERE \"Placa ou chassi\" = 'ABC1234'");

    DigitaESalva("Cor", "VERDE");
    EXPECT_EQ(Veiculo(), QStringList({"PRATA|GOL"})) << "the other's change stays";
    ASSERT_EQ(erros.size(), 1);
    EXPECT_FALSE(grade->Editing()) << "the edit is dropped";
    EXPECT_EQ(Celula("Cor"), "PRATA") << "and the row read again";
    EXPECT_EQ(conexao.Item(1)->TransactionCount(), 0);

    // What the grid shows now is what it saves over.
    DigitaESalva("Cor", "VERDE");
    EXPECT_EQ(Veiculo(), QStringList({"VERDE|GOL"}));
    EXPECT_EQ(erros.size(), 1) << erros.join(u'\n').toStdString();
    EXPECT_EQ(Celula("Cor"), "VERDE");

    // A column the other did not touch is saved next to its change.
    b->Sql("UPDATE \"Veiculos do cliente\" SET \"Cor\" = 'PRETO' WHERE \"Placa ou chassi\" = 'ABC1234'");
    DigitaESalva("Modelo", "UNO");
    EXPECT_EQ(Veiculo(), QStringList({"PRETO|UNO"}));
    EXPECT_EQ(erros.size(), 1) << erros.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Grade, GradeDuasEstacoes,
                         ::testing::Combine(::testing::Values(Motor::SQLite, Motor::PostgreSQL), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Motor, bool>>& i) {
                             return teste::NomeMotor(std::get<0>(i.param)).toStdString() +
                                    (std::get<1>(i.param) ? "ComLista" : "SemLista");
                         });
