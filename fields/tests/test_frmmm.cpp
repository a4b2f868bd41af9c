// The media window over a customer's picture column in a real SQLite database made from the
// structure file: its toolbar setting in ZORV.INI and closing with a change not saved.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include "SaneTeste.h"
#include "CasaTemporaria.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "GConnection.h"
#include "GCpMM.h"
#include "GDataBase.h"
#include "GRecordSet.h"
#include "Ini.h"
#include "Recursos.h"
#include "StringConexao.h"
#include "TipoBanco.h"
#include "frmMM.h"

using namespace zorv;

namespace {

class Midia : public ::testing::Test {
protected:
    // The media field asks SANE for scanners: only its test backend, from a private folder.
    static void SetUpTestSuite() {
        teste::UsaBackendTeste();
    }
    void SetUp() override {
        // The default SQL words are set in the context before any statement is built.
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        // The resource file must be open for CarregaResString, which gives the close question its
        // text.
        ASSERT_TRUE(AbreArquivoRecursos());
        banco = conexao.Add(QStringLiteral("DADOS"));
        banco->SetDataBaseType(BANCO_SQLITE);
        banco->SetDataBaseDir(casa.Dir());
        banco->SetDataBaseName(QStringLiteral("DADOS.db"));
        banco->SetStringConnection(ModeloConexaoSQLite());
        banco->OpenConnection(true);
        // The single customer row gives the recordset a current record after MoveFirst, and finish
        // frees the insert's query.
        banco
            ->Execute(QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\") VALUES ('00000001')"),
                      {}, true)
            .finish();
        rs.SetDataBase(banco);
        rs.SetSource(QStringLiteral("SELECT * FROM [Clientes]"));
        rs.MoveFirst();
        // An 8 by 8 BMP in a temporary folder serves as the picture loaded into the field.
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(qRgb(10, 120, 240));
        figura = pasta.filePath(QStringLiteral("foto.bmp"));
        img.save(figura);
    }
    void TearDown() override { FechaArquivoRecursos(); }

    // Binds a new window to the shared recordset and the given column. The warning and question
    // prompts are replaced with lambdas that record their text, and questions answer with
    // resposta, so no dialog blocks the test.
    std::unique_ptr<frmMM> Janela(const QString& coluna = QStringLiteral("Foto")) {
        auto j = std::make_unique<frmMM>();
        j->gmm->SetDataSource(&rs);
        j->gmm->SetDataField(coluna);
        j->gmm->Interacao().Aviso = [this](QWidget*, const QString& t, const QString&, int) { avisos << t; };
        j->Pergunta = [this](const QString& t) {
            perguntas << t;
            return resposta;
        };
        j->resize(300, 200);
        j->show();
        return j;
    }
    // Reads the stored picture straight from the table, giving a null QVariant when there is no
    // row.
    QVariant Foto() {
        QSqlQuery q = banco->Execute(QStringLiteral("SELECT \"Foto\" FROM \"Clientes\""), {}, true);
        return q.next() ? q.value(0) : QVariant();
    }

    teste::CasaTemporaria casa;
    QTemporaryDir pasta;
    GConnection conexao;
    GDataBase* banco = nullptr;
    GRecordSet rs;
    QString figura;
    QStringList avisos, perguntas;
    QMessageBox::StandardButton resposta = QMessageBox::Cancel;
};

TEST_F(Midia, BotoeiraLidaEGravadaNaSecaoConsultas) {
    EXPECT_TRUE(Janela()->gmm->ToolBarVisible()) << "visible when nothing was kept";
    // A stored "0" under CONSULTAS makes the next window open with the toolbar hidden.
    GravaIni(QStringLiteral("CONSULTAS"), QStringLiteral("gMM-botoeira visivel"), QStringLiteral("0"),
             ctx().g_ini);
    auto j = Janela();
    EXPECT_FALSE(j->gmm->ToolBarVisible());
    EXPECT_FALSE(j->gmm->AllowMaximize());
    EXPECT_EQ(j->gmm->geometry(), j->rect()) << "the field fills the window";

    // Option 12 toggles the toolbar and stores its state, "-1" when shown, for later windows.
    j->gmm->ExecutaOpcao(12);
    EXPECT_EQ(LeIni(QStringLiteral("CONSULTAS"), QStringLiteral("gMM-botoeira visivel"), ctx().g_ini),
              QStringLiteral("-1"));
    EXPECT_TRUE(Janela()->gmm->ToolBarVisible()) << "the next window shows what the user left";
    j->gmm->ExecutaOpcao(12);
    EXPECT_FALSE(Janela()->gmm->ToolBarVisible());
}

TEST_F(Midia, FecharComMudancaPerguntaEFicaAbertaSeSalvarFalha) {
    // A column the record does not have: the save fails.
    auto j = Janela(QStringLiteral("Coluna que não existe"));
    j->gmm->DisplayMidia(figura);
    ASSERT_TRUE(j->gmm->DataChanged());

    resposta = QMessageBox::Cancel;
    // Cancel refuses the close after asking resource string 93 once.
    EXPECT_FALSE(j->close());
    EXPECT_EQ(perguntas, QStringList{CarregaResString(93)});
    EXPECT_TRUE(j->isVisible());

    resposta = QMessageBox::Yes;
    // Yes tries to save to a missing column, and the failure keeps the window open, the change
    // pending and the picture unwritten.
    EXPECT_FALSE(j->close()) << "a failed save keeps the window";
    EXPECT_TRUE(j->isVisible());
    EXPECT_TRUE(j->gmm->DataChanged());
    EXPECT_EQ(avisos.size(), 1) << "the field says why";
    EXPECT_TRUE(Foto().isNull());

    // With a real column, the same close saves the picture and succeeds.
    j->gmm->SetDataField(QStringLiteral("Foto"));
    EXPECT_TRUE(j->close());
    EXPECT_FALSE(j->gmm->DataChanged());
    EXPECT_FALSE(Foto().isNull());

    auto outra = Janela();
    // An empty path also counts as a change; answering No closes without writing it.
    outra->gmm->DisplayMidia(QString());
    ASSERT_TRUE(outra->gmm->DataChanged());
    resposta = QMessageBox::No;
    EXPECT_TRUE(outra->close());
    EXPECT_FALSE(outra->gmm->DataChanged());
    EXPECT_FALSE(Foto().isNull()) << "No keeps what is stored";
}

} // namespace
