#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

#include "BancoConsulta.h"
#include "ClausulasSQL.h"
#include "EsperaConsulta.h"
#include "GBotao.h"
#include "GListV.h"
#include "JanelaConsultasTeste.h"
#include "MotorPostgreSQL.h"
#include "VerificaConsulta.h"
#include "frmBrowse.h"
#include "frmGauge.h"
#include "frmMontaSQL.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class SeleQueries : public JanelaConsultasTeste {
protected:
    void TearDown() override {
        EsperaConsulta::AvisoPadraoMs = 500;
        EsperaConsulta::LimiteMs = qint64(MotorBanco::kTempoLeituraSeg) * 1000;
        JanelaConsultasTeste::TearDown();
    }
    int Navegadores() const { return int(janela->findChildren<frmBrowse*>().size()); }
    // The query chosen by a click and deleted, the question, which names it, answered Yes.
    void ApagaEscolhida(frmSeleQueries* lista, const QString& nome) {
        ClicaItem(lista->lstConsultas(), nome);
        caixas.clear();
        respostas = {RESPOSTA_SIM};
        Clica(lista->botDel());
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_TRUE(caixas.first().endsWith(CarregaResString(7060) + u'\n' + u'"' + nome + u'"'))
            << caixas.first().toStdString();
    }
    // The statement of the stored query that holds `sql`, as the store gives it back.
    QString ComoGuardada(const QString& sql) const {
        for (const EntradaConsulta& e : Armazem().Entradas())
            if (e.Comando().simplified() == sql.simplified()) return e.Comando();
        return sql;
    }
};

} // namespace

TEST_P(SeleQueries, ListaSoOQueOUsuarioPodeVerEExecutar) {
    Grava("A", "SELECT [Nome do cliente] FROM Clientes WHERE Uf = 'SP' ORDER BY [Nome do cliente]");
    Grava("B", "SELECT Cidade FROM Clientes", "*TODOS*");
    Grava("De outro", "SELECT Cidade FROM Clientes", "MARIA");
    Grava("C", "SELECT [Nome do cliente], Cidade FROM Clientes");
    Grava("Pagar", "SELECT Valor FROM [Contas a pagar]");
    Grava("Junta", "SELECT Clientes.Cidade FROM Clientes, [Contas a pagar]");
    Grava("Sub~nome", "SELECT Cidade FROM Clientes");
    // Written by hand into the shared file.
    ConteudoIni ini;
    QByteArray bytes;
    ASSERT_TRUE(LeArquivoIni(sessao().g_arq_consultas, bytes));
    ini = ConteudoIni(bytes);
    const int n = int(ArmazemConsultas::Entradas(ini).size()) + 1;
    ini.Grava(QStringLiteral("CONSULTAS"), QStringLiteral("Nome da consulta %1").arg(n),
              QStringLiteral("Apaga"));
    ini.Grava(QStringLiteral("CONSULTAS"), QStringLiteral("SQL %1.1").arg(n),
              QStringLiteral("SELECT 1 FROM Clientes; DELETE FROM Clientes"));
    ini.Grava(QStringLiteral("CONSULTAS"), QStringLiteral("Usuário %1").arg(n), QStringLiteral("*TODOS*"));
    ASSERT_TRUE(GravaArquivoIni(sessao().g_arq_consultas, ini.Bytes()));

    frmSeleQueries* lista = AbreLista();
    ASSERT_NE(lista, nullptr);
    // The one the check refuses stays listed, to be deleted.
    EXPECT_EQ(Nomes(lista->lstConsultas()), (QStringList{QStringLiteral("Apaga"), QStringLiteral("C"),
                                                         QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_EQ(lista->lstConsultas()->currentItem()->text(), QStringLiteral("Apaga"));
    EXPECT_TRUE(lista->botOk()->Enabled());
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(lista->parentWidget())->mdiArea(), Area());

    // Running opens one more browse window each time, whose grid shows the statement's rows.
    for (int vez = 1; vez <= 2; ++vez) {
        if (vez == 2) lista = AbreLista();
        ASSERT_NE(lista, nullptr);
        ClicaItem(lista->lstConsultas(), QStringLiteral("A"));
        Clica(lista->botOk());
        EXPECT_EQ(Navegadores(), vez);
        EXPECT_EQ(janela->findChild<frmSeleQueries*>(), nullptr) << "the list closes after a run";
    }
    frmBrowse* browse = janela->findChildren<frmBrowse*>().last();
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(browse->parentWidget())->mdiArea(), Area());
    ASSERT_EQ(browse->grdBrowse()->ListCount(), 2);
    EXPECT_EQ(browse->grdBrowse()->ColumnValue(1, QStringLiteral("Nome do cliente")).toString(),
              QStringLiteral("ANA"));
    EXPECT_EQ(browse->grdBrowse()->ColumnValue(2, QStringLiteral("Nome do cliente")).toString(),
              QStringLiteral("BRUNO"));
    EXPECT_EQ(Coluna(banco->TrataSQL(QStringLiteral(
                  "SELECT [Nome do cliente] FROM Clientes WHERE Uf = 'SP' ORDER BY [Nome do cliente]"))),
              (QStringList{QStringLiteral("ANA"), QStringLiteral("BRUNO")}));
}

// A stored query the check refuses (a function it does not allow; on PostgreSQL, an operator the
// engine refuses, which SQLite runs) stays listed among those that run, as a station moved from
// SQLite to PostgreSQL finds them. Chosen by a click, it says why in the check's own words (and
// the engine's); run, it says so again, opens nothing and stays chosen; deleted, it goes; the
// builder saves a corrected statement over it.
TEST_P(SeleQueries, RecusadaFicaNaListaEDizPorQue) {
    const QString cast = QStringLiteral("SELECT CAST(Cidade AS VARCHAR(5)) FROM Clientes");
    const QString maiusculas = QStringLiteral("SELECT Upper(Cidade) FROM Clientes");
    const QString pares =
        QStringLiteral("SELECT [Nome do cliente] FROM Clientes WHERE [Código do cliente] % 2 = 0");
    const QString cidades = QStringLiteral("SELECT Cidade FROM Clientes");
    ASSERT_EQ(Armazem().Grava(QStringLiteral("Cast"), true, cast, sessao().g_usuario, sessao().g_usuario),
              ArmazemConsultas::Resultado::Ok);
    Grava("Maiúsculas", maiusculas.toUtf8().constData());
    Grava("Pares", pares.toUtf8().constData(), "*TODOS*");
    Grava("Cidades", cidades.toUtf8().constData());
    // What the list says of a stored statement: the check's words, then the engine's, each line
    // ended as the box shows it; nothing for one that runs.
    const std::unique_ptr<VerificaConsulta> verifica = CriaVerificacao();
    const auto motivo = [this, &verifica](const QString& sql) {
        const VerificaConsulta::Resposta r = verifica->Verifica(ComoGuardada(sql));
        if (r.Aceita) return QString();
        QString texto = CarregaResStringParam(27450, QStringList{r.Motivo});
        if (!r.Detalhe.isEmpty()) texto += u'\n' + r.Detalhe;
        return texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    ASSERT_FALSE(CarregaResString(27450).isEmpty());
    ASSERT_FALSE(motivo(cast).isEmpty());
    ASSERT_FALSE(motivo(maiusculas).isEmpty());
    EXPECT_EQ(motivo(pares).isEmpty(), GetParam() == Motor::SQLite);

    frmSeleQueries* lista = AbreLista();
    ASSERT_NE(lista, nullptr);
    QListWidget* l = lista->lstConsultas();
    EXPECT_EQ(Nomes(l), (QStringList{QStringLiteral("Cidades"), QStringLiteral("Pares"),
                                     QStringLiteral("Maiúsculas"), QStringLiteral("Cast")}));
    const std::pair<QString, QString> consultas[] = {{QStringLiteral("Cast"), cast},
                                                     {QStringLiteral("Cidades"), cidades},
                                                     {QStringLiteral("Pares"), pares},
                                                     {QStringLiteral("Maiúsculas"), maiusculas}};
    for (const auto& [nome, sql] : consultas) {
        SCOPED_TRACE(nome.toStdString());
        ClicaItem(l, nome);
        Processa();
        const QString dito = motivo(sql);
        EXPECT_EQ(lista->txtAviso()->isVisible(), !dito.isEmpty());
        if (!dito.isEmpty()) EXPECT_EQ(lista->txtAviso()->toPlainText(), dito);
        // The query chosen stays in sight over the reason.
        ASSERT_EQ(l->selectedItems().size(), 1);
        EXPECT_TRUE(l->viewport()->rect().contains(l->visualItemRect(l->selectedItems().first())));
    }

    // Run by the button and by a double click: it says why and opens nothing.
    for (const bool duplo : {false, true}) {
        SCOPED_TRACE(duplo ? "double click" : "button");
        caixas.clear();
        textosErro.clear();
        if (duplo) {
            DuploClicaItem(l, QStringLiteral("Cast"));
        } else {
            ClicaItem(l, QStringLiteral("Cast"));
            Clica(lista->botOk());
        }
        EXPECT_EQ(Navegadores(), 0);
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_TRUE(caixas.first().endsWith(CarregaResString(7085) + verifica->Verifica(cast).Motivo))
            << caixas.first().toStdString();
        ASSERT_EQ(janela->findChild<frmSeleQueries*>(), lista);
        ASSERT_EQ(l->selectedItems().size(), 1);
        EXPECT_EQ(l->selectedItems().first()->text(), QStringLiteral("Cast"));
        EXPECT_EQ(lista->txtAviso()->toPlainText(), motivo(cast));
    }

    // Deleted after the question, as any other.
    ApagaEscolhida(lista, QStringLiteral("Maiúsculas"));
    EXPECT_FALSE(Armazem().Procura(QStringLiteral("Maiúsculas")));
    EXPECT_EQ(Nomes(l),
              (QStringList{QStringLiteral("Cidades"), QStringLiteral("Pares"), QStringLiteral("Cast")}));

    // The pencil opens it in the builder, whose corrected statement is saved under its name.
    ClicaItem(l, QStringLiteral("Cast"));
    const QString corrigida = QStringLiteral("SELECT Cidade FROM Clientes WHERE Uf = 'SP'");
    QStringList recusas;
    QTimer::singleShot(0, [&] {
        auto* m = qobject_cast<frmMontaSQL*>(QApplication::activeModalWidget());
        ASSERT_NE(m, nullptr);
        QApplication::setActiveWindow(m);
        QApplication::processEvents();
        EXPECT_EQ(m->cboNomeQuery->currentText(), QStringLiteral("Cast"));
        QTest::mouseClick(m->txtCriterio->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QApplication::processEvents();
        Tecla(Qt::Key_A, Qt::ControlModifier);
        Escreve(corrigida);
        caixas.clear();
        Clica(m->botGrava);
        recusas = caixas;
        Clica(m->botRetorna);
    });
    Clica(lista->botConstroi());
    EXPECT_TRUE(recusas.isEmpty()) << recusas.join(u'\n').toStdString();
    const auto corrigidaGuardada = Armazem().Procura(QStringLiteral("Cast"));
    ASSERT_TRUE(corrigidaGuardada);
    EXPECT_EQ(corrigidaGuardada->Comando().simplified(), corrigida);
    ASSERT_EQ(l->selectedItems().size(), 1);
    EXPECT_EQ(l->selectedItems().first()->text(), QStringLiteral("Cast"));
    EXPECT_FALSE(lista->txtAviso()->isVisible());
}

TEST_P(SeleQueries, ApagarEConstruir) {
    Grava("A", "SELECT Cidade FROM Clientes");
    Grava("B", "SELECT Uf FROM Clientes");
    frmSeleQueries* lista = AbreLista();
    ASSERT_NE(lista, nullptr);

    // A name another station deleted after the list was filled runs and deletes nothing.
    ASSERT_EQ(Armazem().Apaga(QStringLiteral("A")), ArmazemConsultas::Resultado::Ok);
    ClicaItem(lista->lstConsultas(), QStringLiteral("A"));
    caixas.clear();
    Clica(lista->botOk());
    EXPECT_EQ(Navegadores(), 0);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas.first().contains(CarregaResString(7070)));
    EXPECT_EQ(Nomes(lista->lstConsultas()), QStringList{QStringLiteral("B")});

    // Building from the selected query and saving under a new name selects the new name.
    QTimer::singleShot(0, [this] {
        auto* m = qobject_cast<frmMontaSQL*>(QApplication::activeModalWidget());
        ASSERT_NE(m, nullptr);
        // The modal builder takes the focus of the screen, as it does for a user.
        QApplication::setActiveWindow(m);
        QApplication::processEvents();
        EXPECT_TRUE(m->isActiveWindow());
        m->cboNomeQuery->setFocus();
        m->cboNomeQuery->lineEdit()->selectAll();
        QTest::keyClicks(m->cboNomeQuery->lineEdit(), QStringLiteral("Nova"));
        QTest::keyClick(m->cboNomeQuery->lineEdit(), Qt::Key_Tab);
        ClicaItem(m->lstTabelas, QStringLiteral("Clientes"));
        ClicaItem(m->lstCamposMostrar, QStringLiteral("Cidade"));
        Clica(m->botGrava);
        Clica(m->botRetorna);
    });
    Clica(lista->botConstroi());
    EXPECT_EQ(Nomes(lista->lstConsultas()), (QStringList{QStringLiteral("Nova"), QStringLiteral("B")}))
        << caixas.join(u'\n').toStdString();
    EXPECT_EQ(lista->lstConsultas()->currentItem()->text(), QStringLiteral("Nova"));
    // The builder opened with B loaded: the new query is B with the column added, and B stays.
    const auto nova = Armazem().Procura(QStringLiteral("Nova"));
    ASSERT_TRUE(nova);
    EXPECT_EQ(nova->Sql, QStringLiteral("SELECT Uf, Clientes.Cidade FROM Clientes"));
    EXPECT_EQ(Armazem().Procura(QStringLiteral("B"))->Sql, QStringLiteral("SELECT Uf FROM Clientes"));

    // Deleting every visible query leaves nothing to run or delete.
    respostas = {RESPOSTA_NAO};
    Clica(lista->botDel());
    EXPECT_EQ(lista->lstConsultas()->count(), 2);
    for (int i = 0; i < 2; ++i) {
        respostas = {RESPOSTA_SIM};
        Clica(lista->botDel());
    }
    EXPECT_EQ(lista->lstConsultas()->count(), 0);
    EXPECT_FALSE(lista->botOk()->Enabled());
    EXPECT_FALSE(lista->botDel()->Enabled());
    EXPECT_TRUE(Armazem().Entradas().empty());
    QTest::keyClick(lista->lstConsultas(), Qt::Key_Escape);
    Processa();
    EXPECT_EQ(janela->findChild<frmSeleQueries*>(), nullptr);
}

// A name typed in the builder and left unsaved comes back selecting nothing. Run, delete and
// build, still enabled since the list has entries, act on no query nobody chose: run and delete
// say that none is chosen, however often they are pressed and wherever the keyboard went (the
// list, by Tab, makes its first row current without choosing it); the builder saves under no
// name. A query chosen by a click is the one deleted, after a question that names it.
TEST_P(SeleQueries, SoAConsultaEscolhidaRodaOuSeApaga) {
    Grava("A", "SELECT Cidade FROM Clientes");
    Grava("B", "SELECT Uf FROM Clientes");
    frmSeleQueries* lista = AbreLista();
    ASSERT_NE(lista, nullptr);
    ClicaItem(lista->lstConsultas(), QStringLiteral("A"));
    QTimer::singleShot(0, [this] {
        auto* m = qobject_cast<frmMontaSQL*>(QApplication::activeModalWidget());
        ASSERT_NE(m, nullptr);
        QApplication::setActiveWindow(m);
        QApplication::processEvents();
        Clica(m->cboNomeQuery->lineEdit());
        // The editable list box holds the keyboard for its text box.
        EXPECT_TRUE(m->cboNomeQuery->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == m->cboNomeQuery);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nova"));
        respostas = {RESPOSTA_NAO};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    Clica(lista->botConstroi());
    ASSERT_EQ(janela->findChild<frmMontaSQL*>(), nullptr);
    QListWidget* l = lista->lstConsultas();
    EXPECT_EQ(Nomes(l), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    ASSERT_TRUE(l->selectedItems().isEmpty());
    EXPECT_TRUE(lista->botOk()->Enabled());
    EXPECT_TRUE(lista->botDel()->Enabled());
    QApplication::setActiveWindow(janela.get());
    Processa();
    const auto nadaMudou = [&] {
        EXPECT_EQ(Navegadores(), 0);
        EXPECT_EQ(janela->findChild<frmSeleQueries*>(), lista);
        EXPECT_EQ(Armazem().Entradas().size(), 2u);
        const auto b = Armazem().Procura(QStringLiteral("B"));
        EXPECT_TRUE(b && b->Sql == QStringLiteral("SELECT Uf FROM Clientes"));
    };
    // Run and delete pressed twice each, answering Yes to whatever is asked.
    const auto apertaDuasVezes = [&](const char* quando) {
        for (GBotao* botao : {lista->botOk(), lista->botDel()})
            for (int vez = 1; vez <= 2; ++vez) {
                SCOPED_TRACE(quando +
                             (u' ' + botao->objectName() + u' ' + QString::number(vez)).toStdString());
                caixas.clear();
                respostas = {RESPOSTA_SIM, RESPOSTA_SIM};
                Clica(botao);
                ASSERT_EQ(caixas.size(), 1) << caixas.join(u'\n').toStdString();
                ASSERT_FALSE(CarregaResString(27410).isEmpty());
                EXPECT_TRUE(caixas.first().endsWith(CarregaResString(27410))) << caixas.first().toStdString();
                EXPECT_TRUE(l->selectedItems().isEmpty());
                nadaMudou();
            }
    };
    apertaDuasVezes("clicked");
    EXPECT_EQ(l->currentItem(), nullptr) << "the buttons made a row current";

    // Tab until the list holds the keyboard: its first row is current, not chosen. Enter there
    // runs nothing and says that none is chosen, as the run button does; the buttons still act
    // on nothing.
    for (int vez = 0; vez < 8 && QApplication::focusWidget() != l; ++vez)
        Tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), l);
    caixas.clear();
    Tecla(Qt::Key_Return);
    Processa();
    ASSERT_EQ(caixas.size(), 1) << caixas.join(u'\n').toStdString();
    EXPECT_TRUE(caixas.first().endsWith(CarregaResString(27410))) << caixas.first().toStdString();
    EXPECT_TRUE(l->selectedItems().isEmpty());
    nadaMudou();
    apertaDuasVezes("after Tab");

    // The builder opened with none chosen saves under no name until the person gives one.
    caixas.clear();
    QTimer::singleShot(0, [this] {
        auto* m = qobject_cast<frmMontaSQL*>(QApplication::activeModalWidget());
        ASSERT_NE(m, nullptr);
        QApplication::setActiveWindow(m);
        QApplication::processEvents();
        ClicaItem(m->lstTabelas, QStringLiteral("Clientes"));
        ClicaItem(m->lstCamposMostrar, QStringLiteral("Cidade"));
        Clica(m->botGrava);
        respostas = {RESPOSTA_NAO};
        Clica(m->botRetorna);
    });
    Clica(lista->botConstroi());
    ASSERT_EQ(janela->findChild<frmMontaSQL*>(), nullptr);
    ASSERT_FALSE(caixas.isEmpty());
    EXPECT_TRUE(caixas.first().endsWith(CarregaResString(4410))) << caixas.join(u'\n').toStdString();
    nadaMudou();

    // A query chosen by a click: the question names it, and it alone goes.
    ApagaEscolhida(lista, QStringLiteral("A"));
    EXPECT_EQ(Nomes(l), QStringList{QStringLiteral("B")});
    ASSERT_EQ(Armazem().Entradas().size(), 1u);
    EXPECT_EQ(Armazem().Entradas().front().Nome, QStringLiteral("B"));
}

// Without the query tools' role nothing is listed nor run, and the list says how the
// administrator makes the role; with it, nothing is said.
TEST_P(SeleQueries, SemPapelDeLeituraNadaRodaEOAvisoDizComoCriar) {
    Grava("Cidades", "SELECT Cidade FROM Clientes");
    frmSeleQueries* lista = AbreLista();
    ASSERT_NE(lista, nullptr);
    const QSize tamanhoPadrao = lista->parentWidget()->size();
    EXPECT_FALSE(lista->txtAviso()->isVisible());
    EXPECT_EQ(Nomes(lista->lstConsultas()), QStringList{QStringLiteral("Cidades")});
    Clica(lista->botRetorna());
    if (GetParam() == Motor::SQLite) return;
    const QString papel = MotorPostgreSQL::NomePapelDeLeitura(nomeBanco);
    Sql(QStringLiteral("DROP OWNED BY ") + MotorBanco::Aspas(papel));
    Sql(QStringLiteral("DROP ROLE ") + MotorBanco::Aspas(papel));
    lista = AbreLista();
    ASSERT_NE(lista, nullptr);
    QPlainTextEdit* caixa = lista->txtAviso();
    EXPECT_TRUE(caixa->isVisible());
    const QString aviso = caixa->toPlainText();
    EXPECT_TRUE(aviso.contains(QStringLiteral("CREATE ROLE \"%1\" NOLOGIN;").arg(papel)))
        << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("GRANT \"%1\" TO ").arg(papel))) << aviso.toStdString();
    EXPECT_TRUE(Nomes(lista->lstConsultas()).isEmpty());
    EXPECT_FALSE(lista->botOk()->Enabled());

    // At the window's default size every line of it is read: the box shows several lines, no
    // line runs past its width, and the keys bring its first and its last line into view.
    EXPECT_EQ(lista->parentWidget()->size(), tamanhoPadrao);
    const int linha = caixa->fontMetrics().lineSpacing();
    EXPECT_GE(caixa->viewport()->height(), 4 * linha) << caixa->viewport()->height();
    EXPECT_EQ(caixa->horizontalScrollBar()->maximum(), 0);
    QTest::mouseClick(caixa->viewport(), Qt::LeftButton, {}, caixa->viewport()->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), caixa);
    for (const auto& [tecla, bloco] : {std::pair{Qt::Key_Home, 0}, {Qt::Key_End, caixa->blockCount() - 1}}) {
        QTest::keyClick(QApplication::focusWidget(), tecla, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(caixa->textCursor().blockNumber(), bloco);
        EXPECT_TRUE(caixa->viewport()->rect().contains(caixa->cursorRect())) << bloco;
    }
}

// The pencil opens the builder with the chosen query loaded under its name; a change saved
// there replaces it, its filter and order kept.
TEST_P(SeleQueries, LapisAbreAConsultaEscolhidaCarregada) {
    Grava("A", "SELECT [Nome do cliente] FROM Clientes WHERE Uf = 'SP' ORDER BY [Nome do cliente]");
    Grava("B", "SELECT Uf FROM Clientes", "*TODOS*");
    frmSeleQueries* lista = AbreLista();
    ASSERT_NE(lista, nullptr);
    for (const QString nome : {QStringLiteral("B"), QStringLiteral("A")}) {
        SCOPED_TRACE(nome.toStdString());
        ClicaItem(lista->lstConsultas(), nome);
        const QString guardada = Armazem().Procura(nome)->Completa();
        QString nomeMostrado, texto, criterio;
        bool gravar = true, todos = false;
        QTimer::singleShot(0, [&] {
            auto* m = qobject_cast<frmMontaSQL*>(QApplication::activeModalWidget());
            ASSERT_NE(m, nullptr);
            nomeMostrado = m->cboNomeQuery->currentText();
            texto = m->TextoSQL();
            criterio = m->txtCriterio->toPlainText();
            gravar = m->botGrava->Enabled();
            todos = m->chkPermitirATodos->isChecked();
            if (nome == QLatin1String("A")) {
                ClicaItem(m->lstTabelas, QStringLiteral("Clientes"));
                ClicaItem(m->lstCamposMostrar, QStringLiteral("Cidade"));
                Clica(m->botGrava);
            }
            Clica(m->botRetorna);
        });
        Clica(lista->botConstroi());
        EXPECT_EQ(nomeMostrado, nome);
        EXPECT_EQ(ClausulaSQL(texto, SQL_FROM), QStringLiteral("Clientes"));
        EXPECT_EQ(texto.simplified(), guardada) << caixas.join(u'\n').toStdString();
        EXPECT_FALSE(criterio.isEmpty());
        EXPECT_FALSE(gravar);
        EXPECT_EQ(todos, nome == QLatin1String("B"));
    }
    const auto a = Armazem().Procura(QStringLiteral("A"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Sql, QStringLiteral("SELECT [Nome do cliente], Clientes.Cidade FROM Clientes"));
    EXPECT_EQ(a->Filtro, QStringLiteral("Uf = 'SP'"));
    EXPECT_EQ(a->Ordem, QStringLiteral("[Nome do cliente]"));
    EXPECT_EQ(lista->lstConsultas()->currentItem()->text(), QStringLiteral("A"));
}

namespace {

// Clicks the cancel button of the query's wait (or presses Esc on it) once the wait shows,
// from the events the wait lets run; gives up after half a minute.
void CancelaAEspera(QWidget* principal, bool comEsc, bool& cancelou, QElapsedTimer desde = {}) {
    if (!desde.isValid()) desde.start();
    QMetaObject::invokeMethod(
        qApp,
        [=, &cancelou] {
            frmGauge* g = nullptr;
            for (frmGauge* f : principal->findChildren<frmGauge*>())
                if (f->isVisible()) g = f;
            if (!g) {
                if (desde.elapsed() < 30000) CancelaAEspera(principal, comEsc, cancelou, desde);
                return;
            }
            if (comEsc)
                QTest::keyClick(g, Qt::Key_Escape);
            else
                QTest::mouseClick(g->botCancela, Qt::LeftButton, {}, g->botCancela->rect().center());
            cancelou = true;
        },
        Qt::QueuedConnection);
}

} // namespace

// The list opens at the size it had when it was closed, however often it is opened: a size the
// user dragged it to is kept, and nothing is added to it each time.
TEST_P(SeleQueries, ListaAbreDoTamanhoEmQueFoiFechada) {
    if (GetParam() != Motor::SQLite) return;
    // The frame's place and size, as text that a failure prints.
    const auto moldura = [](frmSeleQueries* lista) {
        const QRect g = lista->parentWidget()->geometry();
        return QStringLiteral("%1,%2 %3x%4")
            .arg(g.x())
            .arg(g.y())
            .arg(g.width())
            .arg(g.height())
            .toStdString();
    };
    frmSeleQueries* lista = AbreLista();
    ASSERT_NE(lista, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(lista->parentWidget());
    ASSERT_NE(sub, nullptr);
    // The frame's corner dragged 60 right and 40 down, the pointer first over it.
    const QSize antes = sub->size();
    const QPoint canto(sub->width() - 2, sub->height() - 2);
    QTest::mouseMove(sub, canto);
    QTest::mousePress(sub, Qt::LeftButton, {}, canto);
    QTest::mouseMove(sub, canto + QPoint(30, 20));
    QTest::mouseMove(sub, canto + QPoint(60, 40));
    QTest::mouseRelease(sub, Qt::LeftButton, {}, canto + QPoint(60, 40));
    Processa();
    ASSERT_EQ(sub->size(), antes + QSize(60, 40)) << "the drag resized the list";
    std::string fechada = moldura(lista);
    for (int vez = 1; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        Clica(lista->botRetorna());
        ASSERT_EQ(janela->findChild<frmSeleQueries*>(), nullptr);
        lista = AbreLista();
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(moldura(lista), fechada);
        fechada = moldura(lista);
    }
}

// A stored query that keeps the station busy shows its wait, which a click or Esc cancels; one
// that runs past the limit is stopped; either way the error says so and the station goes on
// running queries. (PostgreSQL's server stops its own statements.)
TEST_P(SeleQueries, ConsultaLongaMostraEsperaQueCancelaEParaNoLimite) {
    if (GetParam() != Motor::SQLite) return;
    banco->BeginTrans();
    for (int i = 4; i <= 150; ++i)
        Sql(QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Cidade\") VALUES ('%1', 'X')")
                .arg(i, 8, 10, QLatin1Char('0')));
    banco->CommitTrans();
    // Half a billion rows counted: seconds.
    Grava("Longa", "SELECT COUNT(*) FROM Clientes, Clientes AS b, Clientes AS c, Clientes AS d");
    Grava("Cidades", "SELECT Cidade FROM Clientes");
    // Runs a query from a new list; a run that fails leaves the list open, and no results window.
    const auto roda = [this](const QString& nome, bool falha) {
        frmSeleQueries* lista = AbreLista();
        ASSERT_NE(lista, nullptr);
        const int antes = Navegadores();
        ClicaItem(lista->lstConsultas(), nome);
        Clica(lista->botOk());
        EXPECT_EQ(Navegadores(), antes + (falha ? 0 : 1));
        ASSERT_EQ(janela->findChild<frmSeleQueries*>() == lista, falha);
        if (falha) Clica(lista->botRetorna());
    };
    EsperaConsulta::AvisoPadraoMs = 0;
    for (const bool comEsc : {false, true}) {
        SCOPED_TRACE(comEsc ? "Esc" : "clique");
        textosErro.clear();
        bool cancelou = false;
        CancelaAEspera(janela.get(), comEsc, cancelou);
        roda(QStringLiteral("Longa"), true);
        EXPECT_TRUE(cancelou);
        ASSERT_EQ(textosErro.size(), 1);
        EXPECT_TRUE(textosErro.first().contains(CarregaResString(26243))) << textosErro.first().toStdString();
        for (frmGauge* g : janela->findChildren<frmGauge*>())
            EXPECT_FALSE(g->isVisible());
    }
    EsperaConsulta::AvisoPadraoMs = 600000;
    EsperaConsulta::LimiteMs = 300;
    textosErro.clear();
    roda(QStringLiteral("Longa"), true);
    ASSERT_EQ(textosErro.size(), 1);
    EXPECT_TRUE(textosErro.first().contains(CarregaResStringParam(26242, QStringList{QStringLiteral("0,3")})))
        << textosErro.first().toStdString();
    // The station goes on: another query shows its rows.
    textosErro.clear();
    roda(QStringLiteral("Cidades"), false);
    EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
    EXPECT_EQ(janela->findChildren<frmBrowse*>().last()->grdBrowse()->ListCount(), 150);
}

// A stored query whose LIKE escape the engine refuses says why in the program's words, on either
// engine. One whose pattern ends in its escape finds nothing on SQLite, as the engine's own LIKE
// does, where PostgreSQL refuses it, also in the program's words.
TEST_P(SeleQueries, LikeQueOMotorRecusaDizPorQueEmPortugues) {
    Sql(QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Cidade\", "
                       "\"Uf\") VALUES ('00000004', 'ANA\\', 'ANA\\', 'SP')"));
    Grava("Escape longo",
          "SELECT [Nome do cliente] FROM Clientes WHERE [Nome do cliente] LIKE Cidade ESCAPE 'ab'");
    Grava("Escape no fim",
          "SELECT [Nome do cliente] FROM Clientes WHERE [Nome do cliente] LIKE 'ANA\\' ESCAPE '\\'");
    const bool sqlite = GetParam() == Motor::SQLite;
    const struct {
        const char* nome;
        int texto; // of the refusal; 0 when the query runs
    } casos[] = {{"Escape longo", sqlite ? 27007 : 27006}, {"Escape no fim", sqlite ? 0 : 27006}};
    frmSeleQueries* lista = AbreLista();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NE(lista, nullptr);
        ClicaItem(lista->lstConsultas(), QString::fromUtf8(c.nome));
        erros.clear();
        textosErro.clear();
        Clica(lista->botOk());
        if (c.texto == 0) {
            ASSERT_EQ(Navegadores(), 1) << textosErro.join(u'\n').toStdString();
            EXPECT_EQ(janela->findChild<frmBrowse*>()->grdBrowse()->ListCount(), 0);
            lista = AbreLista();
            continue;
        }
        EXPECT_EQ(Navegadores(), 0);
        ASSERT_EQ(erros, QList<long>{93}) << textosErro.join(u'\n').toStdString();
        EXPECT_TRUE(textosErro.first().endsWith(CarregaResString(c.texto)))
            << textosErro.first().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, SeleQueries, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return NomeMotor(i.param).toStdString();
                         });
