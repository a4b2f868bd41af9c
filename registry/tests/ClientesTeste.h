#pragma once
// The customer form in the real main window over a SQLite database made from the structure
// file: the program's key counters, message boxes answered and recorded, the error box
// recorded, and the clock pinned.
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "CaixaMensagem.h"
#include "CasaTemporaria.h"
#include "Comandos.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "EstruturaTeste.h"
#include "FormataCampos.h"
#include "GAreaMDI.h"
#include "GConnection.h"
#include "GListV.h"
#include "Janelas.h"
#include "RecordsetTeste.h"
#include "Recursos.h"
#include "RegistroCadastros.h"
#include "RegistroForms.h"
#include "RelogioFixo.h"
#include "Sessao.h"
#include "Twips.h"
#include "frmClientes.h"
#include "frmMsgErros.h"
#include "mdiZORV.h"

namespace zorv::teste {

class ClientesTeste : public ::testing::Test {
protected:
    void SetUp() override {
        FixaTwipsPorPixel(15);
        AbreArquivoRecursos();
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        ctx().g_estacao = QStringLiteral("ESTACAO A - ");
        sessao().g_id_sessao = 7;
        sessao().g_grupo = QStringLiteral("BALCAO");
        banco = BancoSQLite(conexao, casa.Dir(), QStringLiteral("DADOS.db"));
        banco->OpenConnection(true);
        DefineConexaoAplicacao(&conexao);
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& janela) {
            erros << QString::number(DBox::Instancia().NumErro()) + u' ' + DBox::Instancia().FunctionName() + u' ' +
                         DBox::Instancia().Description;
            (void)janela;
            janela.close();
        };
        DefineRespostaCaixa([this](const QString& texto, int estilo, const QString&) {
            caixas << QString::number(estilo) + u' ' + texto;
            return resposta;
        });
        RegistraFormsCadastro();
    }
    void TearDown() override {
        janela.reset();
        RegistroForms::Instancia().Remove(QStringLiteral("frmClientes"));
        DefineRespostaCaixa(nullptr);
        DBox::Instancia().ExibeJanela = nullptr;
        DefineConexaoAplicacao(nullptr);
        conexao.Clear();
        FechaArquivoRecursos();
        FixaTwipsPorPixel(0);
    }

    void Cliente(const char* codigo, const char* nome, const char* tipo = "FÍSICA") {
        Sql("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Tipo de pessoa\") VALUES (?, ?, ?)",
            {QString::fromUtf8(codigo), QString::fromUtf8(nome), QString::fromUtf8(tipo)});
    }

    // The main window with the form opened from its menu entry.
    frmClientes* Abre() {
        janela = std::make_unique<mdiZORV>();
        janela->resize(1100, 800);
        janela->show();
        QApplication::processEvents();
        janela->AtualizaEntradasRegistradas();
        QAction* entrada = janela->Menu(QStringLiteral("Menu_309(4)"));
        EXPECT_NE(entrada, nullptr);
        if (entrada) entrada->trigger();
        QApplication::processEvents();
        form = dynamic_cast<frmClientes*>(janela->Abre().FormAberto(QStringLiteral("frmClientes")));
        EXPECT_TRUE(entrada && entrada->isEnabled());
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        sessao().g_inicia_alteracao = true;
        return form;
    }

    void Comando(int c) {
        janela->ExecutaComando(c);
        QApplication::processEvents();
    }
    FormataCampos* Campo(int i) const { return form->txtCampoTab(i); }
    QLineEdit* Texto(int i) const { return qobject_cast<QLineEdit*>(Campo(i)->CtPriWidget()); }
    QWidget* Focado() const { return QApplication::focusWidget(); }
    // Types into field i as a user does.
    void Digita(int i, const QString& texto) {
        QLineEdit* e = Texto(i);
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, texto);
    }
    GListV* Grade(int i) const { return form->Grid().value(i); }
    // Types into a cell of the grid's selected row as a user does.
    void DigitaCelula(GListV* g, int linha, int coluna, const QString& texto) {
        g->SelecionaItem(linha);
        g->SetCol(coluna);
        g->SetPreEditing(true);
        QWidget* editor = g->EditorCelula();
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        if (auto* le = qobject_cast<QLineEdit*>(editor)) le->selectAll();
        QTest::keyClicks(editor, texto);
    }

    void Sql(const char* sql, const QVariantList& valores = {}) {
        banco->Execute(QString::fromUtf8(sql), valores, true).finish();
    }
    QStringList Coluna(const char* sql, const QVariantList& valores = {}) {
        QSqlQuery q = banco->Execute(QString::fromUtf8(sql), valores, true);
        QStringList r;
        while (q.next())
            r << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
        return r;
    }
    // The counter of a table's key: value and pending reservations.
    QString Contador(const char* tabela, const char* campo) {
        return Coluna("SELECT \"SYS~Valor\" || '/' || \"SYS~Pendentes\" FROM \"SYS~Sequencial\" WHERE \"SYS~Tabela\" = ? "
                      "AND \"SYS~Campo\" = ?",
                      {QString::fromUtf8(tabela), QString::fromUtf8(campo)})
            .value(0);
    }

    RelogioFixo relogio{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
    CasaTemporaria casa;
    GConnection conexao;
    GDataBase* banco = nullptr;
    std::unique_ptr<mdiZORV> janela;
    frmClientes* form = nullptr;
    QStringList caixas, erros;
    int resposta = RESPOSTA_OK;
};

} // namespace zorv::teste
