/*
 * Tests GSubClass, which hooks a widget's or window's events and passes them to a
 * GSubClassInterface owner before the target handles them, after it, or both. Each test hooks a
 * logging Janela to a logging Dono with SubClass, then chooses event types with AddMessage and
 * kAntes/kDepois. It sends events and compares the order of entries in the shared log. The owner's
 * acao can set bCancel in its before call to stop an event, or unhook the window from inside that
 * call. The tests also cover the per-table message limit, the all-messages mark and the numeric
 * translation done by TipoEventoDaMensagem.
 */
#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "ApoioTeste.h"
#include "GSubClass.h"

using namespace zorv;

namespace {

// A window that logs the events it handles itself.
class Janela : public QWidget {
public:
    explicit Janela(QStringList* log, QWidget* parent = nullptr) : QWidget(parent), log_(log) {}
    bool ignoraMouse = false;

protected:
    // User-type events are logged and consumed here by returning true, so the "janela" entry marks
    // the moment the window itself handled the event, and QWidget::event never sees it.
    bool event(QEvent* e) override {
        if (e->type() >= QEvent::User) {
            *log_ << QStringLiteral("janela %1").arg(e->type());
            return true;
        }
        return QWidget::event(e);
    }
    void keyPressEvent(QKeyEvent*) override { *log_ << QStringLiteral("janela tecla"); }
    // The entry carries the object name so the propagation test can tell child from parent;
    // ignoring the press lets Qt pass it on to the parent.
    void mousePressEvent(QMouseEvent* e) override {
        *log_ << QStringLiteral("%1 mouse").arg(objectName());
        if (ignoraMouse) e->ignore();
    }
    // Filling red gives the paint test a known background under the owner's blue corner.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }

private:
    QStringList* log_;
};

// An owner that logs its calls and cancels or acts as told.
class Dono : public GSubClassInterface {
public:
    explicit Dono(QStringList* log) : log_(log) {}
    std::function<void(QObject*, QEvent*, bool, bool&)> acao;
    // Logs before acao runs, so a call that cancels or unhooks still shows in the log.
    void WndProc(QObject* lHwnd, QEvent* message, bool bBefore, bool& bCancel) override {
        *log_ << QStringLiteral("dono %1 %2").arg(bBefore ? "antes" : "depois").arg(message->type());
        if (acao) acao(lHwnd, message, bBefore, bCancel);
    }

private:
    QStringList* log_;
};

QEvent::Type Usuario(int i) {
    return QEvent::Type(QEvent::User + i);
}

// Sends synchronously with an event on the stack, so the whole hook path has run and logged by the
// time this returns.
void Envia(QObject* alvo, int i) {
    QEvent e(Usuario(i));
    QCoreApplication::sendEvent(alvo, &e);
}

// Members are built in order and destroyed in reverse: log exists before dono and janela take its
// address, and gerente, declared last, is destroyed first while the hooked window and its owner
// still exist.
class GSubClassTeste : public ::testing::Test {
protected:
    QStringList log;
    Dono dono{&log};
    std::unique_ptr<Janela> janela = std::make_unique<Janela>(&log);
    GSubClass gerente;
};

} // namespace

TEST_F(GSubClassTeste, SoEngataJanelasUmaVezPorGerente) {
    QObject comum;
    // The test expects a null pointer and a plain QObject to be refused; a QWidget is taken once
    // per manager, and a second manager also takes a QWindow.
    EXPECT_FALSE(gerente.SubClass(nullptr, &dono));
    EXPECT_FALSE(gerente.SubClass(&comum, &dono));

    ASSERT_TRUE(gerente.SubClass(janela.get(), &dono));
    EXPECT_FALSE(gerente.SubClass(janela.get(), &dono));
    ASSERT_TRUE(gerente.AddMessage(janela.get(), Usuario(1), kAntes));
    Envia(janela.get(), 1);
    // Only the before call shows, because Usuario(1) was added with kAntes alone.
    EXPECT_EQ(log, QStringList({QStringLiteral("dono antes %1").arg(Usuario(1)),
                                QStringLiteral("janela %1").arg(Usuario(1))}));

    // Another manager may hook the same window.
    GSubClass outro;
    EXPECT_TRUE(outro.SubClass(janela.get(), &dono));
    QWindow nativa;
    EXPECT_TRUE(outro.SubClass(&nativa, &dono));
}

TEST_F(GSubClassTeste, AntesCancelaDepoisVeOResultado) {
    ASSERT_TRUE(gerente.SubClass(janela.get(), &dono));
    gerente.AddMessage(janela.get(), QEvent::KeyPress, kAntes);
    gerente.AddMessage(janela.get(), Usuario(2), kAntes | kDepois);
    gerente.AddMessage(janela.get(), Usuario(3), kDepois);
    // Cancelling the before call of KeyPress keeps the key from the window: no "janela tecla"
    // entry follows.
    dono.acao = [](QObject*, QEvent* e, bool antes, bool& cancela) {
        if (antes && e->type() == QEvent::KeyPress) cancela = true;
    };

    QTest::keyClick(janela.get(), Qt::Key_A);
    Envia(janela.get(), 2);
    Envia(janela.get(), 3);
    const QString k = QString::number(QEvent::KeyPress);
    const QString u2 = QString::number(Usuario(2)), u3 = QString::number(Usuario(3));
    // Usuario(3), added only with kDepois, still gets its after call even though the window's
    // handler returned true.
    EXPECT_EQ(log, QStringList({"dono antes " + k, "dono antes " + u2, "janela " + u2, "dono depois " + u2,
                                "janela " + u3, "dono depois " + u3}));
}

TEST_F(GSubClassTeste, DepoisNaoRepeteOEventoNoPai) {
    // A press that nobody takes goes up from the child to its parent once, hooked or not.
    Janela pai(&log);
    pai.setObjectName("pai");
    pai.ignoraMouse = true;
    auto* filho = new Janela(&log, &pai);
    filho->setObjectName("filho");
    filho->ignoraMouse = true;
    filho->setGeometry(0, 0, 50, 50);
    pai.resize(100, 100);
    pai.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pai));
    ASSERT_TRUE(gerente.SubClass(filho, &dono));
    gerente.AddMessage(filho, QEvent::MouseButtonPress, kDepois);

    // Both widgets ignore the press, so it reaches filho and then pai; the owner's after call
    // comes once, after the parent, and is not repeated as the event goes up.
    QTest::mousePress(filho, Qt::LeftButton, {}, QPoint(10, 10));
    const QString m = QString::number(QEvent::MouseButtonPress);
    EXPECT_EQ(log, QStringList({"filho mouse", "pai mouse", "dono depois " + m}));
    // Releases the button pressed above.
    QTest::mouseRelease(filho, Qt::LeftButton, {}, QPoint(10, 10));
}

TEST_F(GSubClassTeste, DonoPintaDepoisDaJanela) {
    janela->resize(40, 40);
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
    ASSERT_TRUE(gerente.SubClass(janela.get(), &dono));
    // Per the translation table at the end of this file, 15 maps to QEvent::Paint.
    gerente.AddMessage(janela.get(), TipoEventoDaMensagem(15), kDepois);
    dono.acao = [](QObject* w, QEvent*, bool antes, bool&) {
        if (!antes) QPainter(static_cast<QWidget*>(w)).fillRect(0, 0, 5, 5, Qt::blue);
    };
    // grab renders through the hooked paint path, so pixel (1,1), inside the 5x5 corner, is the
    // owner's blue, and (20,20) stays the window's red.
    const QImage figura = janela->grab().toImage();
    EXPECT_EQ(figura.pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(figura.pixelColor(20, 20), QColor(Qt::red));
}

TEST_F(GSubClassTeste, TabelasDeMensagens) {
    ASSERT_TRUE(gerente.SubClass(janela.get(), &dono));
    // Clears the log, sends each user type and returns the types whose before call the owner
    // logged.
    auto vistos = [&](std::initializer_list<int> tipos) {
        log.clear();
        QList<int> r;
        for (int i : tipos) {
            Envia(janela.get(), i);
            if (log.contains(QStringLiteral("dono antes %1").arg(Usuario(i)))) r << i;
        }
        return r;
    };

    for (int i = 1; i <= 33; ++i)
        gerente.AddMessage(janela.get(), Usuario(i), kAntes);
    // With 33 types added, type 33 is never seen, so the before table holds 32 entries.
    EXPECT_EQ(vistos({1, 32, 33}), QList<int>({1, 32}));

    gerente.RemoveMessage(janela.get(), Usuario(1), kAntes);
    // Removing type 1 frees a place, so type 33 now fits and type 1 is no longer seen.
    gerente.AddMessage(janela.get(), Usuario(33), kAntes);
    EXPECT_EQ(vistos({1, 2, 33}), QList<int>({2, 33}));

    gerente.RemoveMessage(janela.get(), kTodasMensagens, kAntes);
    EXPECT_EQ(vistos({2, 33}), QList<int>());

    gerente.AddMessage(janela.get(), kTodasMensagens, kAntes);
    // Under the all-messages mark, any type gets a before call, whether 5 or 40.
    EXPECT_EQ(vistos({5, 40}), QList<int>({5, 40}));
    // One message in place of the all-messages mark.
    gerente.AddMessage(janela.get(), Usuario(7), kAntes);
    // After a single type is added, the all-messages mark is gone and only type 7 is seen.
    EXPECT_EQ(vistos({5, 7}), QList<int>({7}));

    // Neither table takes a message meant for the other.
    gerente.AddMessage(janela.get(), Usuario(8), kDepois);
    // Type 8 is only in the after table, so no before call is logged for it.
    EXPECT_EQ(vistos({8}), QList<int>());
}

TEST_F(GSubClassTeste, DesengateDeDentroDoDonoEDeJanelaDestruida) {
    auto outra = std::make_unique<Janela>(&log);
    ASSERT_TRUE(gerente.SubClass(janela.get(), &dono));
    ASSERT_TRUE(gerente.SubClass(outra.get(), &dono));
    gerente.AddMessage(janela.get(), Usuario(1), kAntes | kDepois);
    gerente.AddMessage(outra.get(), Usuario(1), kAntes);

    // Unhooking a window that is not hooked changes nothing.
    QWidget solta;
    gerente.UnSubClass(&solta);

    // An owner may unhook from inside its own call: the event still reaches the window.
    dono.acao = [&](QObject* w, QEvent*, bool antes, bool&) {
        // Unhooks janela during its own before call. The log shows the window still handles
        // Usuario(1), but no after call follows, although the type was added with kAntes |
        // kDepois.
        if (antes && w == janela.get()) gerente.UnSubClass(w);
    };
    Envia(janela.get(), 1);
    const QString u1 = QString::number(Usuario(1));
    EXPECT_EQ(log, QStringList({"dono antes " + u1, "janela " + u1}));
    // Once unhooked, the window is unknown to the manager, and AddMessage refuses it.
    EXPECT_FALSE(gerente.AddMessage(janela.get(), Usuario(2), kAntes));
    log.clear();
    Envia(janela.get(), 1);
    EXPECT_EQ(log, QStringList({"janela " + u1}));

    // A destroyed window drops its hook; the others keep working.
    QObject* antiga = outra.get();
    Janela* terceira = new Janela(&log);
    outra.reset();
    // antiga is only compared here, never dereferenced; the manager no longer knows a window once
    // it has been destroyed.
    EXPECT_FALSE(gerente.AddMessage(antiga, Usuario(2), kAntes));
    EXPECT_TRUE(gerente.SubClass(terceira, &dono));
    // Terminate drops every remaining hook, so terceira is refused afterwards; it has no parent
    // and is deleted by hand.
    gerente.Terminate();
    EXPECT_FALSE(gerente.AddMessage(terceira, Usuario(2), kAntes));
    delete terceira;
}

TEST(GSubClassMensagens, TraduzAsMensagensDosChamadores) {
    const std::pair<int, QEvent::Type> casos[] = {
        {15, QEvent::Paint},
        {5, QEvent::Resize},
        {0x100, QEvent::KeyPress},
        {0x201, QEvent::MouseButtonPress},
        {0x203, QEvent::MouseButtonDblClick},
        {0x20A, QEvent::Wheel},
        {0x4E, QEvent::None},
    };
    // The last case expects a number with no counterpart to map to QEvent::None.
    for (const auto& [mensagem, tipo] : casos)
        EXPECT_EQ(TipoEventoDaMensagem(mensagem), tipo) << mensagem;
}
