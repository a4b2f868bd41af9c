#pragma once
// The record forms' window tests: the real main window offscreen in a fresh home folder, over
// a database made from ZORV.XML on SQLite or on the private PostgreSQL server, the error box
// and message boxes answered (in turn from `respostas`, else OK) and recorded, waits that pass
// at once, and a second workstation in a process of its own. With `contadoresDeTeste` the
// stand-in counters and rights of CadastroTeste.h are in force (set before SetUp); otherwise
// the main window installs the program's own. A test that includes it links zorv_shell.
#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

#include "CadastroTeste.h"
#include "CaixaMensagem.h"
#include "CasaTemporaria.h"
#include "Comandos.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "EstruturaTeste.h"
#include "FormataCampos.h"
#include "GConnection.h"
#include "RecordsetTeste.h"
#include "Recursos.h"
#include "SegundaEstacao.h"
#include "Sessao.h"
#include "Twips.h"
#include "frmMsgErros.h"
#include "mdiZORV.h"

namespace zorv::teste {

class JanelaCadastroTeste : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL())
            GTEST_SKIP() << "sem servidor PostgreSQL (ZORV_PG_SOCKET)";
        FixaTwipsPorPixel(15);
        AbreArquivoRecursos();
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        nomeBanco = GetParam() == Motor::SQLite
                        ? QStringLiteral("DADOS.db")
                        : QStringLiteral("jc_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        banco = GetParam() == Motor::SQLite ? BancoSQLite(conexao, casa.Dir(), nomeBanco)
                                            : BancoPostgreSQL(conexao, nomeBanco);
        banco->OpenConnection(true);
        DefineConexaoAplicacao(&conexao);
        if (contadoresDeTeste) cadastro = std::make_unique<CadastroTeste>(*banco);
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& janela) {
            erros << DBox::Instancia().NumErro();
            textosErro << DBox::Instancia().Description;
            janela.close();
        };
        DefineRespostaCaixa([this](const QString& texto, int estilo, const QString&) {
            caixas << QString::number(estilo) + u' ' + texto;
            return respostas.isEmpty() ? int(RESPOSTA_OK) : respostas.takeFirst();
        });
        DefineRelogioEspera(&relogio);
        janela = std::make_unique<mdiZORV>();
        janela->resize(1000, 700);
        janela->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        janela.reset();
        DefineRelogioEspera(nullptr);
        DefineRespostaCaixa(nullptr);
        DBox::Instancia().ExibeJanela = nullptr;
        cadastro.reset();
        DefineConexaoAplicacao(nullptr);
        conexao.Clear();
        FechaArquivoRecursos();
        FixaTwipsPorPixel(0);
    }

    // Opens the form a menu entry names ("Menu_309(13)") and answers the active form.
    template <typename T> T* AbrePeloMenu(const char* entrada) {
        QAction* acao = janela->Menu(QString::fromLatin1(entrada));
        EXPECT_NE(acao, nullptr) << entrada;
        if (!acao) return nullptr;
        EXPECT_TRUE(acao->isEnabled()) << entrada << " has no form registered";
        acao->trigger();
        QApplication::processEvents();
        return dynamic_cast<T*>(janela->FormAtivoWidget());
    }
    void Comando(int comando) {
        janela->ExecutaComando(comando);
        QApplication::processEvents();
    }
    // Types into a line edit as a user does, after selecting what it holds.
    static void Digita(QLineEdit* e, const QString& texto) {
        e->setFocus();
        e->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, texto);
    }
    static QLineEdit* Texto(FormataCampos* c) { return qobject_cast<QLineEdit*>(c->CtPriWidget()); }

    void Sql(const QString& sql, const QVariantList& valores = {}) { banco->Execute(sql, valores, true).finish(); }
    QStringList Coluna(const QString& sql, const QVariantList& valores = {}) {
        QSqlQuery q = banco->Execute(sql, valores, true);
        QStringList r;
        while (q.next())
            r << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
        return r;
    }
    std::unique_ptr<SegundaEstacao> Estacao() {
        return std::make_unique<SegundaEstacao>(GetParam(), casa.Dir(), nomeBanco);
    }

    bool contadoresDeTeste = false;
    CasaTemporaria casa;
    GConnection conexao;
    GDataBase* banco = nullptr;
    QString nomeBanco;
    std::unique_ptr<CadastroTeste> cadastro;
    RelogioContado relogio;
    std::unique_ptr<mdiZORV> janela;
    QList<long> erros;
    QStringList textosErro;
    QStringList caixas;
    QList<int> respostas;
};

inline std::string NomeMotorJanela(const ::testing::TestParamInfo<Motor>& i) {
    return NomeMotor(i.param).toStdString();
}

} // namespace zorv::teste
