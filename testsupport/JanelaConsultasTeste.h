#pragma once
// The tests of the query windows and of the graphs drawn from a query's results: the real main
// window over the test database, the list of saved queries registered, a store in the test's
// home folder and a fixed table of view rights (the test links zorv_consultas).
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "ArmazemConsultas.h"
#include "DigitaNoFoco.h"
#include "FuncoesSQL.h"
#include "JanelaCadastroTeste.h"
#include "RegistroConsultas.h"
#include "frmBrowseDireitos.h"
#include "frmSeleQueries.h"

namespace zorv::teste {

// The group views every table but the payables.
class DireitosConsultaTeste : public frmBrowseDireitos {
public:
    bool Permissao(const QString& tabela, int posicao) const override {
        if (tabela.contains(u'~')) return false;
        return posicao != 1 || tabela.compare(QStringLiteral("Contas a pagar"), Qt::CaseInsensitive) != 0;
    }
};

// The stored queries of a window test, once its main window is open (RegistraConsultas having
// run before): kept in the test's home folder, JOÃO's, under `direitos` until the test ends.
inline void LigaConsultas(mdiZORV& janela, const CasaTemporaria& casa, DireitosConsultaTeste& direitos) {
    frmBrowseDireitos::Define(&direitos);
    sessao().g_arq_consultas = casa.Arquivo(QStringLiteral("ZORV VIEW.INI"));
    sessao().g_usuario = QStringLiteral("JOÃO");
    sessao().g_funcoes_sql = FuncoesSQLPadrao();
    ctx().g_query_atual.clear();
    janela.AtualizaEntradasRegistradas();
}

// `sql` stored as the query `nome` of `usuario`.
inline void GravaConsulta(const char* nome, const char* sql, const char* usuario = "JOÃO") {
    ASSERT_EQ(ArmazemConsultas(sessao().g_arq_consultas)
                  .Grava(QString::fromUtf8(nome), false, QString::fromUtf8(sql), QString::fromUtf8(usuario),
                         QString::fromUtf8(usuario)),
              ArmazemConsultas::Resultado::Ok);
}

class JanelaConsultasTeste : public JanelaCadastroTeste {
protected:
    JanelaConsultasTeste() { RegistraConsultas(); }
    void SetUp() override {
        JanelaCadastroTeste::SetUp();
        if (IsSkipped()) return;
        LigaConsultas(*janela, casa, direitos);
        const char* clientes[] = {
            "('00000001', 'ANA', 'SÃO PAULO', 'SP')",
            "('00000002', 'BRUNO', 'SANTOS', 'SP')",
            "('00000003', 'O''BRIEN', 'RIO', 'RJ')",
        };
        for (const char* v : clientes)
            Sql(QStringLiteral(
                    "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Cidade\", "
                    "\"Uf\") VALUES ") +
                QString::fromUtf8(v));
    }
    void TearDown() override {
        frmBrowseDireitos::Define(nullptr);
        JanelaCadastroTeste::TearDown();
    }

    ArmazemConsultas Armazem() const { return ArmazemConsultas(sessao().g_arq_consultas); }
    static void Grava(const char* nome, const char* sql, const char* usuario = "JOÃO") {
        GravaConsulta(nome, sql, usuario);
    }
    frmSeleQueries* AbreLista() {
        QAction* acao = janela->Menu(QStringLiteral("Menu_Consulta"));
        EXPECT_TRUE(acao && acao->isEnabled());
        if (!acao) return nullptr;
        acao->trigger();
        QApplication::processEvents();
        return janela->findChild<frmSeleQueries*>();
    }
    static QStringList Nomes(const QListWidget* l) {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    }
    static void Clica(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        Processa();
    }
    // The events a click leaves behind, windows closed with it included.
    static void Processa() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    static void ClicaItem(QListWidget* l, const QString& texto) {
        const auto itens = l->findItems(texto, Qt::MatchExactly);
        ASSERT_FALSE(itens.isEmpty()) << texto.toStdString();
        l->scrollToItem(itens.first());
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(itens.first()).center());
        QApplication::processEvents();
    }
    // A person's double-click on an entry: the first click and the events it leaves, then the
    // second press, which the view receives as the double-click, and its release.
    static void DuploClicaItem(QListWidget* l, const QString& texto) {
        ClicaItem(l, texto);
        const auto itens = l->findItems(texto, Qt::MatchExactly);
        ASSERT_FALSE(itens.isEmpty()) << texto.toStdString();
        const QPoint p = l->visualItemRect(itens.first()).center();
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }
    // Keys to whatever holds the focus, as the keyboard sends them.
    static void Escreve(const QString& texto) { DigitaNoFoco(texto); }
    static void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr) << "no widget has the focus";
        QTest::keyClick(foco, tecla, mod);
        QApplication::processEvents();
    }
    QMdiArea* Area() const { return janela->findChild<QMdiArea*>(); }

    DireitosConsultaTeste direitos;
};

} // namespace zorv::teste
