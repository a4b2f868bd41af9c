#pragma once
// The counter's forms in the real main window, registered as the program registers them, with
// the program's key counters and rights on the session's connection; the user reaches them
// only by keys and clicks: menu shortcuts, Tab and typing, clicks on a grid's cells.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "Abridores.h"
#include "DBox.h"
#include "EsperaTeste.h"
#include "GAreaMDI.h"
#include "GBotao.h"
#include "GListV.h"
#include "GListVLista.h"
#include "ImprimeForm.h"
#include "JanelaCadastroTeste.h"
#include "RegistroCadastros.h"
#include "RegistroContasPagar.h"
#include "RegistroDocumentos.h"
#include "RegistroEstoque.h"
#include "RegistroFornecedores.h"
#include "RegistroOrcamentoNota.h"
#include "RegistroReceber.h"
#include "RelogioFixo.h"
#include "RoteiroModal.h"
#include "TituloDaJanela.h"
#include "frmFrm00651.h"
#include "frmMsgErros.h"
#include "frmOrd_serv.h"

namespace zorv::teste {

class BalcaoTeste : public JanelaCadastroTeste {
protected:
    void SetUp() override {
        SessaoDoBalcao();
        RegistraImprimeForm();
        RegistraFormsCadastro();
        RegistraOrdemServico();
        RegistraTotaisOS();
        RegistraFormsEstoque();
        RegistraRelatoriosDocumentos();
        RegistraFormsReceber();
        RegistraFormsPagar();
        RegistraFormsOrcamentoNota();
        RegistraFornecedores();
        JanelaCadastroTeste::SetUp();
        if (IsSkipped()) return;
        UsaConexaoDoPrograma();
        GuardaMensagens(true);
        sessao().g_inicia_alteracao = true;
    }

    // Offscreen there is no window manager to give the main window its activation back once a
    // box closed; a person's next key or click finds it active, as on a desktop.
    static void Reativa() {
        if (QApplication::activeWindow()) return;
        const auto janelas = QApplication::topLevelWidgets();
        for (QWidget* w : janelas)
            if (qobject_cast<mdiZORV*>(w) && w->isVisible()) {
                QApplication::setActiveWindow(w);
                return;
            }
    }
    static QWidget* Foco() {
        Reativa();
        return QApplication::focusWidget();
    }
    static QString NomeFoco() { return Foco() ? Foco()->objectName() : QStringLiteral("-"); }
    // The focused widget and its parents, by class and name, for a failure's message.
    static std::string CadeiaDoFoco() {
        QStringList nomes;
        for (QWidget* w = Foco(); w; w = w->parentWidget())
            nomes << QString::fromLatin1(w->metaObject()->className()) + u':' + w->objectName();
        return nomes.isEmpty() ? "-" : nomes.join(QStringLiteral(" < ")).toStdString();
    }
    // Where the keyboard sends a key: the control that holds it, or the active window itself when
    // none does (a key that then goes nowhere, as the person's does).
    static QWidget* AlvoDaTecla() {
        QWidget* w = Foco();
        return w ? w : QApplication::activeWindow();
    }
    // Keys to whatever holds the focus, as the keyboard sends them.
    static void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QWidget* w = AlvoDaTecla();
        ASSERT_NE(w, nullptr) << "no window of the program is active";
        QTest::keyClick(w, tecla, mod);
        QApplication::processEvents();
    }
    // Each key to whatever holds the focus when it is pressed, as a keyboard sends it.
    static void Escreve(const QString& texto) {
        for (const QChar c : texto) {
            QWidget* w = AlvoDaTecla();
            ASSERT_NE(w, nullptr) << "no window of the program is active";
            QTest::keyClick(w, c.toLatin1());
            QApplication::processEvents();
        }
    }
    // A click (or double-click) in the middle of a widget, or at a point of it.
    static void Clica(QWidget* w, QPoint p = {}, bool duplo = false) {
        if (p.isNull()) p = w->rect().center();
        Reativa();
        QTest::mouseClick(w, Qt::LeftButton, {}, p);
        if (duplo) QTest::mouseDClick(w, Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }
    // A click on a grid's cell, on the viewport under the pointer.
    static void ClicaCelula(GListV* g, int linha, int coluna, bool duplo = false) {
        GListVLista* l = g->Lista();
        const QPoint p = l->CentroCelula(linha, coluna);
        ASSERT_FALSE(p.isNull()) << "cell " << linha << "," << coluna << " is off screen";
        Clica(l->viewport(), p, duplo);
    }
    // A click as it reaches a busy program: the release waits behind the press and comes
    // whenever the program next lets events run, even while it still handles the press.
    static void CliqueDaPessoa(QWidget* w) {
        const QPoint p = w->rect().center();
        Reativa();
        QTimer::singleShot(0, w, [w, p] { QTest::mouseRelease(w, Qt::LeftButton, {}, p); });
        QTest::mousePress(w, Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }
    // A grid row typed from a cell of its new row (the first unless told): Tab between the
    // cells, Enter at the end, Down to leave the row.
    static void LinhaNaGrade(GListV* g, const QStringList& celulas, int coluna = 1) {
        ClicaCelula(g, g->ItemCount() - 1, coluna);
        for (int i = 0; i < celulas.size(); ++i) {
            if (i > 0) Tecla(Qt::Key_Tab);
            if (!celulas[i].isEmpty()) Escreve(celulas[i]);
        }
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Down);
    }
    // A click into a box as a busy window system delivers it: the button is already up when the
    // press arrives, so the release waits in the queue for the first moment events run.
    static void CliqueAntesDoFoco(QWidget* w, QPoint p) {
        Reativa();
        QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, p, w->mapToGlobal(p),
                                                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        QTest::mousePress(w, Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }
    // A cell of a stored row typed over, the row left by Down.
    static void Celula(GListV* g, int linha, int coluna, const QString& texto) {
        ClicaCelula(g, linha, coluna);
        Escreve(texto);
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Down);
    }
    // The row a part stands on: the grid's rows come in the engine's order.
    static int LinhaDaPeca(GListV* g, const QString& codigo) {
        for (int l = 0; l < g->ListCount(); ++l)
            if (g->TextoCelula(l, 1).contains(codigo)) return l;
        return -1;
    }
    static void CampoTexto(FormataCampos* c, const QString& texto) {
        ClicaCampo(c);
        Escreve(texto);
    }
    static void Aba(QTabWidget* abas, int i) { Clica(abas->tabBar(), abas->tabBar()->tabRect(i).center()); }
    // A form's document window closed by its title bar's close button, the pointer brought
    // over it first, as a hand brings it: through a point of the button to its middle (the
    // window marks the button under the pointer from the second move on it).
    static void FechaPeloTitulo(QWidget* form) { BotaoDoTitulo(form, QStyle::SC_TitleBarCloseButton); }
    // The same for any button of the title bar (minimise, restore). On a real display the pointer's
    // moves come back from the display on its own schedule, now and then not at all: the pointer is
    // brought over the button again until the window has seen it there, then clicked.
    static void BotaoDoTitulo(QWidget* form, QStyle::SubControl botao) {
        QMdiSubWindow* sub = Abridores::SubJanela(form);
        ASSERT_NE(sub, nullptr);
        const QPoint p = BotaoDaJanela(sub, botao);
        struct PonteiroChega : QObject {
            QPoint onde;
            bool chegou = false;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::MouseMove &&
                    static_cast<QMouseEvent*>(e)->position().toPoint() == onde)
                    chegou = true;
                return false;
            }
        } ponteiro;
        ponteiro.onde = p;
        sub->installEventFilter(&ponteiro);
        const bool real = QGuiApplication::platformName() == QLatin1String("xcb");
        for (int vez = 0; vez < (real ? 10 : 1) && !ponteiro.chegou; ++vez) {
            QTest::mouseMove(sub, p - QPoint(2, 1));
            QTest::mouseMove(sub, p);
            if (real) Ate([&ponteiro] { return ponteiro.chegou; }, 1000);
        }
        sub->removeEventFilter(&ponteiro);
        ASSERT_TRUE(ponteiro.chegou || !real) << "the pointer never came over the title-bar button";
        Clica(sub, p);
    }
    // A drag with the left button from one point of a widget to another, the pointer brought
    // over the first point and moved in two steps, as a hand moves a window or its corner.
    static void Arrasta(QWidget* w, QPoint de, QPoint para) {
        Reativa();
        QTest::mouseMove(w, de);
        QTest::mousePress(w, Qt::LeftButton, {}, de);
        QTest::mouseMove(w, de + (para - de) / 2);
        QTest::mouseMove(w, para);
        QTest::mouseRelease(w, Qt::LeftButton, {}, para);
        QApplication::processEvents();
    }
    // The field's own line edit; a click into it lands where a person clicks, on its left.
    static QLineEdit* Linha(FormataCampos* c) { return qobject_cast<QLineEdit*>(c->CtPriWidget()); }
    static void ClicaCampo(FormataCampos* c) {
        QWidget* w = c->CtPriWidget();
        Clica(w, QPoint(std::min(6, w->width() / 2), w->height() / 2));
    }
    // Opens a menu entry as a person does: its menu from the bar by a click, then the entry.
    void Menu(const char* entrada) {
        QAction* a = janela->Menu(QString::fromLatin1(entrada));
        ASSERT_NE(a, nullptr) << entrada;
        ASSERT_TRUE(a->isEnabled()) << entrada;
        a->trigger();
        QApplication::processEvents();
    }
    // A menu entry chosen as a person chooses it: its menu opened by a click on the bar, then a
    // click on the entry.
    void MenuPelaMao(const char* entrada) {
        QAction* acao = janela->Menu(QString::fromLatin1(entrada));
        ASSERT_NE(acao, nullptr) << entrada;
        QMenuBar* barra = janela->menuBar();
        QMenu* menu = nullptr;
        for (QAction* titulo : barra->actions())
            if (titulo->menu() && titulo->menu()->actions().contains(acao)) menu = titulo->menu();
        ASSERT_NE(menu, nullptr) << entrada;
        Clica(barra, barra->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(Ate([menu] { return menu->isVisible(); }, 10000)) << "the menu did not open";
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(acao).center());
        QApplication::processEvents();
    }
    // A menu entry's window opened by hand: the window in use with the keyboard, once the desktop
    // has given it; null otherwise.
    template <typename T> T* AbrePelaMao(const char* entrada) {
        MenuPelaMao(entrada);
        T* form = Ativo<T>();
        if (!form || !VoltouA(form)) {
            ADD_FAILURE() << entrada << " is not the window in use: " << CadeiaDoFoco();
            return nullptr;
        }
        return form;
    }
    // A box in front with the keyboard, as a person sees it before answering.
    static bool NaFrente(QDialog* caixa) {
        QWidget* foco = QApplication::focusWidget();
        return caixa->isActiveWindow() && foco && caixa->isAncestorOf(foco);
    }
    // The window in use is `form` and the keyboard is in it, once the desktop has given it back.
    bool VoltouA(QWidget* form) {
        return Ate(
            [this, form] {
                Reativa();
                QWidget* foco = QApplication::focusWidget();
                return janela->isActiveWindow() && Ativo<QWidget>() == form && foco &&
                       form->isAncestorOf(foco);
            },
            10000);
    }
    // The check box of a list's row, clicked.
    static void ClicaMarca(QTreeWidget* l, int linha) {
        QStyleOptionViewItem opcao;
        opcao.initFrom(l->viewport());
        opcao.rect = l->visualRect(l->model()->index(linha, 0));
        opcao.features |= QStyleOptionViewItem::HasCheckIndicator;
        Clica(l->viewport(),
              l->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcao, l).center());
    }
    // Every document window closed, their questions answered unseen; what they said is forgotten.
    void FechaTudo() {
        RespondeAsCaixas();
        GuardaMensagens(true);
        resposta = RESPOSTA_NAO;
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        caixas.clear();
        mensagens.clear();
    }
    // The toolbar's pencil clicked: the record viewed takes changes.
    void Lapis() { Clica(janela->findChild<GBotao*>(QStringLiteral("botPaltera"))); }
    template <typename T> T* Ativo() { return dynamic_cast<T*>(janela->FormAtivoWidget()); }
    // A form of a menu, opened by its entry.
    template <typename T> T* Abre(const char* menu) {
        Menu(menu);
        return Ativo<T>();
    }
    QStringList Linhas(const char* sql, const QVariantList& valores = {}) {
        return Coluna(QString::fromUtf8(sql), valores);
    }
    void Insere(const char* sql, const QVariantList& valores = {}) { Sql(QString::fromUtf8(sql), valores); }
    // The make, model and colour a vehicle typed into a customer's grid picks: FIAT, UNO, AZUL.
    void CatalogoDoVeiculo() {
        Insere("INSERT INTO \"Marca do veiculo\" (\"Descrição da marca\") VALUES ('FIAT')");
        Insere("INSERT INTO \"Modelo\" (\"Marca\", \"Descrição do modelo\") VALUES ('FIAT', 'UNO')");
        Insere("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES ('AZUL')");
    }
    QString Todas() const { return (mensagens + caixas).join(u'\n'); }
    // From here on the program's boxes show on screen and a person answers up to `vezes` of them,
    // each text kept in `vistas`: a question by the next of `botoes`, a message or the error box
    // by its OK. Any other dialog is closed, its class kept.
    void PessoaNasCaixas(RoteiroModal& roteiro, QStringList& vistas,
                         QList<QMessageBox::StandardButton>& botoes, int vezes = 4) {
        DBox::Instancia().ExibeJanela = nullptr;
        DefineRespostaCaixa(nullptr);
        for (int i = 0; i < vezes; ++i)
            roteiro.Quando<QDialog>(QStringLiteral("box %1").arg(i), [&vistas, &botoes](QDialog* caixa) {
                if (auto* m = qobject_cast<frmMsgErros*>(caixa)) {
                    vistas << m->labMsg->text();
                    Clica(m->botOk);
                } else if (auto* q = qobject_cast<QMessageBox*>(caixa)) {
                    vistas << q->text();
                    QAbstractButton* b = botoes.isEmpty() ? nullptr : q->button(botoes.first());
                    if (b)
                        botoes.removeFirst();
                    else
                        b = q->button(QMessageBox::Ok);
                    if (b)
                        Clica(b);
                    else
                        q->reject();
                } else {
                    vistas << QString::fromLatin1(caixa->metaObject()->className());
                    caixa->reject();
                }
            });
    }

    RelogioFixo hoje{QDateTime(QDate(2024, 3, 15), QTime(10, 0))};
};

} // namespace zorv::teste
