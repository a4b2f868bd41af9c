/*
 * Drives GBotao through real widget events and reads its results back in three ways: the state it
 * reports (Aparencia, SlotVisivel, TimerLigado), pixels grabbed from its rendering, and the
 * signals collected by Registro. The fixture sets 15 twips per pixel, so coordinates raised in
 * signals and layout values given in twips convert at that rate. Buttons are children of form_ and
 * are built with their design properties set before ModoExecucao, because afterwards those setters
 * throw. The tests cover flat, standard and option buttons; keyboard and access-key presses; focus
 * hand-off; disabled and locked buttons; property persistence; and how the picture and caption are
 * laid out.
 */
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "ApoioTeste.h"
#include "Cores.h"
#include "GBotao.h"
#include "GErro.h"
#include "Twips.h"

using namespace zorv;

namespace {

// The bitmap flag decides the sizing: a bitmap is fitted to the button's picture box, while a
// non-bitmap keeps its own size.
GFigura Quadrado(Qt::GlobalColor cor, int lado = 20, bool bitmap = true) {
    QPixmap p(lado, lado);
    p.fill(cor);
    return GFigura(p, bitmap);
}

// Everything a button raises, in order.
struct Registro {
    // Signals are recorded in arrival order, so tests can compare whole sequences as well as
    // counts.
    QStringList eventos;
    void Liga(GBotao* b) {
        QObject::connect(b, &GBotao::Click, [this] { eventos << "Click"; });
        // Records the button, the shift state and the position. The position arrives in twips, so
        // a press at pixel (2, 2) reads as 30 30, and a keyboard press reads as 0 0.
        QObject::connect(b, &GBotao::MouseDown, [this](short& bt, short& s, float& x, float& y) {
            eventos << QString("MouseDown %1 %2 %3 %4").arg(bt).arg(s).arg(x).arg(y);
        });
        QObject::connect(b, &GBotao::MouseUp, [this](short& bt, short&, float&, float&) {
            eventos << QString("MouseUp %1").arg(bt);
        });
        QObject::connect(b, &GBotao::KeyDown,
                         [this](short& k, short&) { eventos << QString("KeyDown %1").arg(k); });
        QObject::connect(b, &GBotao::KeyPress,
                         [this](short& k) { eventos << QString("KeyPress %1").arg(k); });
        QObject::connect(b, &GBotao::KeyUp,
                         [this](short& k, short&) { eventos << QString("KeyUp %1").arg(k); });
    }
    // Counts by prefix. Each signal's name is distinct, so "MouseDown" matches only MouseDown
    // entries.
    int Conta(const QString& prefixo) const {
        return static_cast<int>(std::count_if(eventos.begin(), eventos.end(),
                                              [&](const QString& e) { return e.startsWith(prefixo); }));
    }
};

class GBotaoTeste : public ::testing::Test {
protected:
    void SetUp() override {
        // Every twip value in these tests assumes this rate, and TearDown sets it back to 0.
        FixaTwipsPorPixel(15);
        // form_ owns every button created by Novo. Replacing it, as the loops below do, destroys
        // the earlier buttons.
        form_ = std::make_unique<QWidget>();
        form_->resize(400, 300);
    }
    void TearDown() override { FixaTwipsPorPixel(0); }

    // A button set up in code, then switched to run mode as a loaded form would be.
    GBotao* Novo(int estilo, int tipo = 0, QSize tamanho = {60, 60}, QWidget* pai = nullptr) {
        // Style and type are set here, before any ModoExecucao, because at run time these setters
        // throw.
        auto* b = new GBotao(pai ? pai : form_.get());
        b->resize(tamanho);
        b->SetButtonStyle(estilo);
        b->SetButtonType(tipo);
        return b;
    }
    // The tests wait for the window to be active, so focus, cursor and hover checks act on a live
    // window.
    void Mostra(QWidget* w = nullptr) {
        w = w ? w : form_.get();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Each call grabs a fresh rendering, so the pixel reflects the button's state at that moment.
    static QRgb Pixel(QWidget* w, int x, int y) { return w->grab().toImage().pixel(x, y); }
    // Colour codes are resolved against the widget's own palette, so each expected value matches
    // what the button paints.
    static QRgb Cor(quint32 c, QWidget* w) { return ResolveCor(c, w->palette()).rgb(); }
    // A standard button with a red picture, a grey disabled one and a caption under them.
    GBotao* ComFiguras(const char* caption) {
        GBotao* b = Novo(0, 0, {80, 60});
        b->SetPicture(Quadrado(Qt::red));
        b->SetPictureDisabled(Quadrado(Qt::gray));
        b->SetCaption(caption);
        b->SetCaptionAlign(3);
        return b;
    }
    // Some pixel of the caption in the etched caption's shadow colour.
    static bool CaptionGravada(GBotao* b) {
        // Returns true as soon as any caption pixel has the shadow colour; an enabled caption is
        // not expected to contain it.
        const QImage img = b->grab().toImage();
        const QRect c = b->RetanguloCaption();
        for (int y = c.top(); y <= c.bottom(); ++y)
            for (int x = c.left(); x <= c.right(); ++x)
                if (img.pixel(x, y) == Cor(kSombraBotao, b)) return true;
        return false;
    }

    std::unique_ptr<QWidget> form_;
};

} // namespace

TEST_F(GBotaoTeste, PlanoSobeComOMouseEVoltaAoSair) {
    // Style 1 is flat: at rest it shows no edge, only the button face and the normal picture.
    GBotao* b = Novo(1);
    b->SetPicture(Quadrado(Qt::red));
    b->SetPictureMouseOver(Quadrado(Qt::green));
    b->ModoExecucao();
    Mostra();
    EXPECT_EQ(b->Aparencia(), GBotao::Plana);
    EXPECT_EQ(Pixel(b, 0, 30), Cor(kFaceBotao, b)); // no edge shows
    EXPECT_EQ(Pixel(b, 30, 30), QColor(Qt::red).rgb());

    QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), b->mapToGlobal(QPointF(30, 30)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // A single move event is enough to raise the button, start its hover timer and switch it to
    // the mouse-over picture in slot 3.
    QApplication::sendEvent(b, &move);
    EXPECT_EQ(b->Aparencia(), GBotao::Elevada);
    EXPECT_TRUE(b->TimerLigado());
    EXPECT_EQ(b->SlotVisivel(), 3);
    // The raised flat edge is one pixel wide, with the highlight on the left and the shadow on the
    // right.
    EXPECT_EQ(Pixel(b, 0, 30), Cor(kRealce3D, b));
    EXPECT_EQ(Pixel(b, 59, 30), Cor(kSombraBotao, b));
    EXPECT_EQ(Pixel(b, 1, 30), Cor(kFaceBotao, b)); // one pixel thick
    EXPECT_EQ(Pixel(b, 30, 30), QColor(Qt::green).rgb());

    // The hover check keeps it raised while the pointer is still over it (edges included).
    QCursor::setPos(b->mapToGlobal(QPoint(60, 60)));
    // AtivaBotao runs the timer's hover check directly. The cursor at (60, 60), one past the 60 x
    // 60 button, still counts as over it.
    b->AtivaBotao();
    EXPECT_EQ(b->Aparencia(), GBotao::Elevada);

    QCursor::setPos(b->mapToGlobal(QPoint(150, 150)));
    // Once the pointer is away, the button goes flat, stops the timer and returns to slot 0's
    // picture.
    b->AtivaBotao();
    EXPECT_EQ(b->Aparencia(), GBotao::Plana);
    EXPECT_FALSE(b->TimerLigado());
    EXPECT_EQ(b->SlotVisivel(), 0);
    EXPECT_EQ(Pixel(b, 30, 30), QColor(Qt::red).rgb());
    EXPECT_EQ(Pixel(b, 0, 30), Cor(kFaceBotao, b));
}

TEST_F(GBotaoTeste, PadraoTemBordasElevadasEAfundaAoPressionar) {
    GBotao* b = Novo(0, 0, {75, 25});
    b->SetCaption("&Ok");
    b->ModoExecucao();
    Mostra();
    EXPECT_EQ(b->Aparencia(), GBotao::Elevada);
    const QImage elevado = b->grab().toImage();
    // A raised standard button has a highlight on its top and left. Its right and bottom edges are
    // two pixels deep: window text on the outside, shadow inside.
    EXPECT_EQ(elevado.pixel(0, 12), Cor(kRealce3D, b));
    EXPECT_EQ(elevado.pixel(30, 0), Cor(kRealce3D, b));
    EXPECT_EQ(elevado.pixel(74, 12), Cor(kTextoJanela, b)); // inner line over the 2-pixel edge
    EXPECT_EQ(elevado.pixel(73, 12), Cor(kSombraBotao, b));
    EXPECT_EQ(elevado.pixel(30, 24), Cor(kTextoJanela, b));
    EXPECT_EQ(elevado.pixel(30, 23), Cor(kSombraBotao, b));

    // Pressing swaps the edges: the left becomes the 3D shadow and both right columns become
    // highlight.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(37, 12));
    EXPECT_EQ(b->Aparencia(), GBotao::Afundada);
    const QImage afundado = b->grab().toImage();
    EXPECT_EQ(afundado.pixel(0, 12), Cor(kSombra3D, b));
    EXPECT_EQ(afundado.pixel(74, 12), Cor(kRealce3D, b));
    EXPECT_EQ(afundado.pixel(73, 12), Cor(kRealce3D, b));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(37, 12));
    EXPECT_EQ(b->Aparencia(), GBotao::Elevada);

    // The dotted focus rectangle from (5, 5), while the button has the focus.
    b->setFocus();
    ASSERT_TRUE(b->hasFocus());
    // The dotted rectangle starts with a dot at (5, 5) and skips (6, 5). Once focus leaves, the
    // dot is gone too.
    EXPECT_EQ(Pixel(b, 5, 5), Cor(kTextoJanela, b));
    EXPECT_EQ(Pixel(b, 6, 5), Cor(kFaceBotao, b));
    form_->setFocus();
    EXPECT_EQ(Pixel(b, 5, 5), Cor(kFaceBotao, b));
}

TEST_F(GBotaoTeste, TecladoPressionaSoOBotaoPadrao) {
    const struct {
        int estilo;
        Qt::Key tecla;
        // Whether this key on this style should press the button.
        bool pressiona;
    } casos[] = {{0, Qt::Key_Space, true},
                 {0, Qt::Key_Return, true},
                 {1, Qt::Key_Space, false},
                 {0, Qt::Key_A, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecla);
        GBotao* b = Novo(c.estilo);
        b->ModoExecucao();
        Mostra();
        // After the first case the form is already visible, so a new child needs its own show()
        // before it can take focus.
        b->show();
        b->setFocus();
        Registro r;
        r.Liga(b);
        const QString texto = c.tecla == Qt::Key_Return ? QStringLiteral("\r")
                              : c.tecla == Qt::Key_A    ? "a"
                                                        : " ";
        // Each event carries its text, so the button can raise KeyPress from the character as well
        // as from the key.
        QKeyEvent desce(QEvent::KeyPress, c.tecla, Qt::NoModifier, texto);
        QKeyEvent repete(QEvent::KeyPress, c.tecla, Qt::NoModifier, texto, true);
        QKeyEvent repeteSobe(QEvent::KeyRelease, c.tecla, Qt::NoModifier, texto, true);
        QKeyEvent sobe(QEvent::KeyRelease, c.tecla, Qt::NoModifier, texto);
        // Key down, then a repeat release and a repeat press. The repeat press still raises
        // KeyDown and KeyPress, but the button sinks and raises MouseDown only once.
        QApplication::sendEvent(b, &desce);
        QApplication::sendEvent(b, &repeteSobe); // a held key comes back as repeats
        QApplication::sendEvent(b, &repete);
        EXPECT_EQ(r.Conta("MouseDown"), c.pressiona ? 1 : 0);
        EXPECT_EQ(b->Aparencia(),
                  c.pressiona ? GBotao::Afundada : (c.estilo == 1 ? GBotao::Plana : GBotao::Elevada));
        QApplication::sendEvent(b, &sobe);
        // Two KeyDowns and two KeyPresses (the first press and the repeat), but only the final,
        // non-repeat release raises KeyUp.
        EXPECT_EQ(r.Conta("KeyDown"), 2);
        EXPECT_EQ(r.Conta("KeyUp"), 1);
        EXPECT_EQ(r.Conta("KeyPress"), 2);
        EXPECT_EQ(r.Conta("Click"), c.pressiona ? 1 : 0);
        if (c.pressiona) {
            // A key press reports the left button at position 0 0, and MouseUp comes before Click.
            EXPECT_TRUE(r.eventos.contains("MouseDown 1 0 0 0"));
            EXPECT_LT(r.eventos.indexOf("MouseUp 1"), r.eventos.indexOf("Click"));
        }
        // Deleting the button leaves the next case's button as the only one that can take focus.
        delete b;
    }
}

// A disabled button takes no keyboard, neither by a click nor by Tab: the keyboard stays where it
// was. Enabled again, it takes it as before (a flat one by a click only).
TEST_F(GBotaoTeste, DesabilitadoNaoTomaOTeclado) {
    for (const int estilo : {0, 1}) {
        SCOPED_TRACE(estilo);
        // A new form for each style, so focus left over from the previous style cannot affect this
        // one.
        form_ = std::make_unique<QWidget>();
        form_->resize(400, 300);
        auto* campo = new QLineEdit(form_.get());
        GBotao* b = Novo(estilo, 0, {80, 30});
        b->move(0, 60);
        b->ModoExecucao();
        b->SetEnabled(false);
        // The next control after the button, where a button that gave the keyboard up sent it.
        (new QLineEdit(form_.get()))->move(0, 120);
        Mostra();
        campo->setFocus();
        // Clicking a disabled button leaves the keyboard on the field that had it.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(40, 15));
        EXPECT_EQ(QApplication::focusWidget(), campo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), b) << "Tab passes the disabled button by";
        b->SetEnabled(true);
        campo->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Once enabled, only the standard style takes focus by Tab.
        EXPECT_EQ(QApplication::focusWidget() == b, estilo == 0);
        campo->setFocus();
        // A mouse press focuses the button in either style.
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(40, 15));
        EXPECT_EQ(QApplication::focusWidget(), b) << "a press focuses it";
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(40, 15));
    }
}

// The caption's access key, typed where the keyboard is, presses the button as a click does: the
// keyboard comes to a standard button (to a flat one's container), then the press, the release and
// Click. A disabled button takes no key; a key two buttons share only moves the keyboard; a field
// that refuses to be left keeps the keyboard, and nothing is pressed.
TEST_F(GBotaoTeste, TeclaDeAcessoPressionaComoClique) {
    const struct {
        const char* nome;
        int estilo;
        bool habilitado, repetido, recusa;
        int clicks;
        // For the shared key, focus may end on either button, so the expected value follows
        // whichever one holds it.
        const char* foco; // who holds the keyboard after: "botao" (either, for a shared key), "campo", "form"
    } casos[] = {
        {"standard", 0, true, false, false, 1, "botao"}, {"flat", 1, true, false, false, 1, "form"},
        {"disabled", 0, false, false, false, 0, "campo"}, {"shared key", 0, true, true, false, 0, "botao"},
        {"field refuses", 0, true, false, true, 0, "campo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        form_ = std::make_unique<QWidget>();
        form_->resize(400, 300);
        // The form must accept focus for a flat button to pass the keyboard to it, which the
        // "form" case expects.
        form_->setFocusPolicy(Qt::StrongFocus);
        auto* campo = new QLineEdit(form_.get());
        GBotao* b = Novo(c.estilo, 0, {80, 30});
        b->move(0, 60);
        b->SetCaption(QStringLiteral("&Gerar"));
        b->SetEnabled(c.habilitado);
        b->ModoExecucao();
        Registro r;
        GBotao* outro = nullptr;
        if (c.repetido) {
            outro = Novo(0, 0, {80, 30});
            outro->move(0, 120);
            outro->SetCaption(QStringLiteral("&Grava"));
            outro->ModoExecucao();
            r.Liga(outro);
        }
        // A field that takes the keyboard back once as it is left, as a refused field does.
        bool recusou = false;
        QMetaObject::Connection recusa;
        if (c.recusa)
            recusa = QObject::connect(qApp, &QApplication::focusChanged, campo, [campo, &recusou](QWidget* antes) {
                if (antes == campo && !recusou) {
                    recusou = true;
                    campo->setFocus();
                }
            });
        r.Liga(b);
        Mostra();
        campo->setFocus();
        ASSERT_TRUE(campo->hasFocus());
        // Alt+G is sent to whatever holds the keyboard, just as a person's typing would be.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(r.Conta("Click"), c.clicks) << r.eventos.join(u',').toStdString();
        EXPECT_EQ(r.Conta("MouseDown"), c.clicks);
        EXPECT_EQ(r.Conta("MouseUp"), c.clicks);
        QWidget* foco = QApplication::focusWidget();
        QWidget* esperado = QByteArray(c.foco) == "botao"   ? (foco == outro && outro ? outro : b)
                            : QByteArray(c.foco) == "campo" ? static_cast<QWidget*>(campo)
                                                            : form_.get();
        EXPECT_EQ(foco, esperado) << (foco ? foco->metaObject()->className() : "none");
        // Whatever happens, the button ends at rest: flat for style 1, raised otherwise.
        EXPECT_EQ(b->Aparencia(), c.estilo == 1 ? GBotao::Plana : GBotao::Elevada);
        // The lambda refers to a local flag, so it is disconnected before the flag goes out of
        // scope; the form outlives this iteration.
        QObject::disconnect(recusa);
    }
}

TEST_F(GBotaoTeste, GrupoDeOpcoesTemUmSoPressionado) {
    QWidget outroForm;
    GBotao* b[3];
    Registro r[3];
    for (int i = 0; i < 3; ++i) {
        // Type 1 makes an option button; the three share one group name.
        b[i] = Novo(0, 1, {40, 40});
        b[i]->move(i * 50, 0);
        b[i]->SetGroupName("opcao");
        b[i]->ModoExecucao();
        r[i].Liga(b[i]);
    }
    GBotao* solto = Novo(0, 1, {40, 40});
    solto->move(200, 0);
    solto->ModoExecucao();
    GBotao* deOutroForm = Novo(0, 1, {40, 40}, &outroForm);
    // The same name in another case and on another form. Names are stored in upper case, but a
    // group is also bound to its form.
    deOutroForm->SetGroupName("OPCAO");
    deOutroForm->ModoExecucao();
    deOutroForm->SetValue(true);
    Mostra();
    // The name was set as "opcao" and reads back in upper case.
    EXPECT_EQ(b[0]->GroupName(), "OPCAO");

    QTest::mouseClick(b[0], Qt::LeftButton);
    EXPECT_TRUE(b[0]->Value());
    EXPECT_EQ(b[0]->Aparencia(), GBotao::Afundada);

    r[0].eventos.clear();
    QTest::mouseClick(b[1], Qt::LeftButton);
    EXPECT_FALSE(b[0]->Value());
    EXPECT_TRUE(b[1]->Value());
    EXPECT_FALSE(b[2]->Value());
    // Pressing b[1] releases b[0], which raises only Click, with no mouse events.
    EXPECT_EQ(r[0].eventos, QStringList{"Click"}); // released by the group, raising its own Click
    EXPECT_EQ(b[0]->Aparencia(), GBotao::Elevada);
    EXPECT_TRUE(deOutroForm->Value()); // another form's group is another group

    // The pressed member cannot be released by clicking it; it still raises its events.
    r[1].eventos.clear();
    // A pressed option does not shift its picture when clicked again, so the rectangle stays the
    // same.
    const QRect antes = b[1]->RetanguloSlot(0);
    QTest::mouseClick(b[1], Qt::LeftButton);
    EXPECT_TRUE(b[1]->Value());
    EXPECT_FALSE(b[0]->Value());
    EXPECT_EQ(b[1]->RetanguloSlot(0), antes);
    EXPECT_EQ(r[1].Conta("MouseDown"), 1);
    EXPECT_EQ(r[1].Conta("Click"), 1);

    // A button with no group toggles on each click and leaves the group's pressed member alone.
    QTest::mouseClick(solto, Qt::LeftButton);
    EXPECT_TRUE(solto->Value());
    QTest::mouseClick(solto, Qt::LeftButton);
    EXPECT_FALSE(solto->Value());
    EXPECT_TRUE(b[1]->Value());
}

TEST_F(GBotaoTeste, BotaoDireitoAfundaSemMoverAFigura) {
    GBotao* b = Novo(0);
    b->SetPicture(Quadrado(Qt::blue, 16, false));
    b->ModoExecucao();
    Registro r;
    r.Liga(b);
    Mostra();
    const QRect casa = b->RetanguloSlot(0);

    // The right button sinks the button but does not shift the picture. Its MouseDown reports
    // button 2 at 30 30 twips, which is pixel (2, 2).
    QTest::mousePress(b, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(b->Aparencia(), GBotao::Afundada);
    EXPECT_EQ(b->RetanguloSlot(0), casa);
    QTest::mouseRelease(b, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(r.eventos, (QStringList{"MouseDown 2 0 30 30", "MouseUp 2", "Click"}));

    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(2, 2));
    // The left button shifts the picture by (1, 1). The 16 x 16 icon then covers casa's corner +
    // 16, which was just outside it before the press.
    EXPECT_EQ(b->RetanguloSlot(0), casa.translated(1, 1));
    EXPECT_EQ(Pixel(b, casa.x() + 16, casa.y() + 16), QColor(Qt::blue).rgb());
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(b->RetanguloSlot(0), casa);
}

TEST_F(GBotaoTeste, DuploCliqueDaDoisClicks) {
    GBotao* b = Novo(0);
    b->ModoExecucao();
    Registro r;
    r.Liga(b);
    Mostra();
    // Through the window system, as a real double click arrives: press, release, press,
    // double click, release.
    QWindow* janela = form_->windowHandle();
    const QPoint centro = b->mapTo(form_.get(), QPoint(30, 30));
    // The window gets press, release, press, double click, release. The double click stands in for
    // the second press, so each signal is raised twice.
    QTest::mouseDClick(janela, Qt::LeftButton, {}, centro);
    EXPECT_EQ(r.Conta("Click"), 2);
    EXPECT_EQ(r.Conta("MouseDown"), 2);
    EXPECT_EQ(r.Conta("MouseUp"), 2);
}

TEST_F(GBotaoTeste, FaixaDoSeparadorNaoPressionaMasClica) {
    GBotao* b = Novo(1, 0, {60, 40});
    b->SetLeftSeparator(true);
    b->SetTopSeparator(true);
    b->ModoExecucao();
    Registro r;
    r.Liga(b);
    Mostra();
    // Separator lines: shadow then highlight, at 38 and 60 twips; edges start past the band.
    const QImage img = b->grab().toImage();
    // At 15 twips per pixel, the 38-twip shadow line lands on pixel 3 and the 60-twip highlight on
    // pixel 4, for both the left and top separators.
    EXPECT_EQ(img.pixel(3, 20), Cor(kSombraBotao, b));
    EXPECT_EQ(img.pixel(4, 20), Cor(kRealce3D, b));
    EXPECT_EQ(img.pixel(30, 3), Cor(kSombraBotao, b));
    EXPECT_EQ(img.pixel(30, 4), Cor(kRealce3D, b));

    // A press inside the separator band does not sink the button and raises no mouse signals, but
    // its release still raises Click.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(4, 20));
    EXPECT_EQ(b->Aparencia(), GBotao::Plana);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(4, 20));
    EXPECT_EQ(r.eventos, QStringList{"Click"});

    r.eventos.clear();
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(30, 20));
    // A press at (30, 20) pixels reports 450 300 twips.
    EXPECT_EQ(r.eventos, (QStringList{"MouseDown 1 0 450 300", "MouseUp 1", "Click"}));
    EXPECT_TRUE(form_->hasFocus()); // a flat button hands the focus to its container
}

TEST_F(GBotaoTeste, TravadoDisparaEventosSemMudarDeAparencia) {
    GBotao* b = Novo(1);
    b->SetLocked(true);
    b->ModoExecucao();
    Registro r;
    r.Liga(b);
    Mostra();
    // Locking fixes the look: hovering starts no timer, and pressing does not sink the button.
    EXPECT_EQ(b->Aparencia(), GBotao::Elevada); // a locked flat button shows the raised look
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), b->mapToGlobal(QPointF(30, 30)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b, &move);
    EXPECT_FALSE(b->TimerLigado());
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(b->Aparencia(), GBotao::Elevada);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(b->Aparencia(), GBotao::Elevada);
    // A locked button still raises all its signals; (30, 30) pixels reads as 450 450 twips.
    EXPECT_EQ(r.eventos, (QStringList{"MouseDown 1 0 450 450", "MouseUp 1", "Click"}));
}

TEST_F(GBotaoTeste, DesabilitadoMostraFiguraPropriaECaptionCinza) {
    GBotao* com = ComFiguras("Abrir");
    GBotao* sem = Novo(0, 0, {80, 60});
    sem->move(100, 0);
    sem->SetPicture(Quadrado(Qt::red));
    for (GBotao* b : {com, sem}) {
        b->ModoExecucao();
        b->SetEnabled(false);
    }
    Registro r;
    r.Liga(com);
    Mostra();
    // A button with a disabled picture shows it from slot 1. A button without one stays on slot 0
    // and keeps its normal picture.
    EXPECT_EQ(com->SlotVisivel(), 1);
    EXPECT_EQ(Pixel(com, 40, 30), QColor(Qt::gray).rgb());
    EXPECT_EQ(sem->SlotVisivel(), 0);
    EXPECT_EQ(Pixel(sem, 40, 30), QColor(Qt::red).rgb());

    EXPECT_TRUE(CaptionGravada(com));
    const QImage img = com->grab().toImage();
    const QRect c = com->RetanguloCaption();
    bool textoNormal = false;
    // Any caption pixel in the normal text colour fails the check, unless that colour happens to
    // equal the shadow colour that etching uses.
    for (int y = c.top(); y <= c.bottom(); ++y)
        for (int x = c.left(); x <= c.right(); ++x)
            textoNormal |=
                img.pixel(x, y) == Cor(0x80000012, com) && Cor(0x80000012, com) != Cor(kSombraBotao, com);
    EXPECT_FALSE(textoNormal);

    // Input is filtered by the button itself: nothing is raised, and the focus goes on.
    QTest::mouseClick(com, Qt::LeftButton);
    QTest::keyClick(com, Qt::Key_Space);
    EXPECT_TRUE(r.eventos.isEmpty());
    com->setFocus();
    // A disabled button refuses focus even when asked for it directly.
    EXPECT_FALSE(com->hasFocus());

    com->SetEnabled(true);
    // Enabling goes back to slot 0 and the normal picture.
    EXPECT_EQ(com->SlotVisivel(), 0);
    EXPECT_EQ(Pixel(com, 40, 30), QColor(Qt::red).rgb());
}

// Disabled as a widget (as a form disables its Gerar button) it shows its disabled picture and
// etched caption as when its own Enabled is off, and takes no click; enabled again, its picture.
TEST_F(GBotaoTeste, DesabilitadoComoWidgetTemOAspectoDeDesabilitado) {
    GBotao* b = ComFiguras("Gerar");
    b->ModoExecucao();
    Registro r;
    r.Liga(b);
    Mostra();
    // Qt's own setEnabled, not SetEnabled, which a form uses on the widget.
    b->setEnabled(false);
    EXPECT_EQ(Pixel(b, 40, 30), QColor(Qt::gray).rgb());
    EXPECT_TRUE(CaptionGravada(b));
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(r.eventos.isEmpty());

    b->setEnabled(true);
    EXPECT_EQ(Pixel(b, 40, 30), QColor(Qt::red).rgb());
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(r.eventos.contains(QStringLiteral("Click")));
}

TEST_F(GBotaoTeste, PropriedadesDeProjetoRecusadasEmExecucao) {
    GBotao* b = Novo(0);
    // The reverse rule: this one is refused before ModoExecucao and accepted after it.
    EXPECT_THROW(b->SetGroupItem(1), GErro); // only at run time
    b->ModoExecucao();
    const struct {
        const char* nome;
        std::function<void()> muda;
    } casos[] = {
        {"ButtonStyle", [b] { b->SetButtonStyle(1); }},
        {"ButtonType", [b] { b->SetButtonType(1); }},
        {"CaptionOffset", [b] { b->SetCaptionOffset(5); }},
        {"GroupName", [b] { b->SetGroupName("X"); }},
        {"LeftSeparator", [b] { b->SetLeftSeparator(true); }},
        {"TopSeparator", [b] { b->SetTopSeparator(true); }},
        {"JoinSeparators", [b] { b->SetJoinSeparators(2); }},
        {"ShowFocus", [b] { b->SetShowFocus(false); }},
    };
    for (const auto& c : casos) {
        try {
            c.muda();
            ADD_FAILURE() << c.nome << " aceito em execução";
        } catch (const GErro& e) {
            // Each refused design property throws error 393 and keeps its previous value, as the
            // checks below confirm.
            EXPECT_EQ(e.Numero(), 393) << c.nome;
        }
    }
    EXPECT_EQ(b->ButtonType(), 0);
    EXPECT_EQ(b->ButtonStyle(), 0);
    // The default caption offset in twips.
    EXPECT_EQ(b->CaptionOffset(), 30);
    EXPECT_TRUE(b->GroupName().isEmpty());
    EXPECT_TRUE(b->ShowFocus());
    b->SetGroupItem(1);
    EXPECT_EQ(b->GroupItem(), 1);
}

TEST_F(GBotaoTeste, GravaSoOQueDifereDoPadrao) {
    GBotao* b = Novo(0);
    GPropriedades vazio;
    // A button with only default values writes no properties.
    b->WriteProperties(vazio);
    EXPECT_EQ(vazio.Quantidade(), 0);

    b->SetButtonStyle(1); // also turns ShowFocus off
    b->SetButtonType(1);
    b->SetGroupName("menu");
    b->SetCaption("Salvar");
    b->SetValue(true);
    b->SetPicture(Quadrado(Qt::red));
    GPropriedades pb;
    b->WriteProperties(pb);
    // Sorted so the order in which properties are written does not matter; the names are compared
    // exactly as stored.
    QStringList nomes = pb.Nomes();
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{"ButtonStyle", "Buttontype", "Caption", "GroupName", "Picture", "ShowFocus",
                                  "Value"}));
    EXPECT_EQ(pb.ReadProperty("GroupName").toString(), "MENU");

    GBotao* c = Novo(0);
    // Reading properties puts the button in run mode, like a loaded form.
    c->ReadProperties(pb);
    EXPECT_TRUE(c->EmExecucao());
    EXPECT_EQ(c->ButtonStyle(), 1);
    EXPECT_EQ(c->ButtonType(), 1);
    EXPECT_TRUE(c->Value());
    EXPECT_FALSE(c->ShowFocus());
    EXPECT_EQ(c->Caption(), "Salvar");
    EXPECT_FALSE(c->Picture().isNull());

    // A push button's Value is stored as False.
    GBotao* d = Novo(0);
    d->SetValue(true);
    GPropriedades pd;
    d->WriteProperties(pd);
    // A push button (type 0) does not store Value even when it is set.
    EXPECT_FALSE(pd.Contem("Value"));
}

TEST_F(GBotaoTeste, DisposicaoDeFiguraECaption) {
    // 60 x 60 pixels = 900 twips; caption offset 30 twips = 2 pixels.
    GBotao* b = Novo(0);
    b->SetPicture(Quadrado(Qt::red, 40, true)); // a bitmap is fitted to the 480-twip box
    Mostra();
    // A 40-pixel bitmap is fitted to the 480-twip box (32 pixels) and centred: (60 - 32) / 2 = 14.
    EXPECT_EQ(b->RetanguloSlot(0), QRect(14, 14, 32, 32));

    QPixmap largo(40, 20);
    largo.fill(Qt::red);
    b->SetPicture(GFigura(largo, true));
    // Fitting keeps the aspect: 40 x 20 becomes 32 x 16, centred vertically at (60 - 16) / 2 = 22.
    EXPECT_EQ(b->RetanguloSlot(0), QRect(14, 22, 32, 16));

    // An icon keeps its size; with a caption both are arranged together.
    b->SetCaption("Ok");
    b->SetPicture(Quadrado(Qt::red, 16, false));
    const QSize t = b->RetanguloCaption().size();
    const struct {
        int alinhamento;
        QPoint figura;
    } casos[] = {
        {0, {22, 22}},
        {4, {4, 22}},               // picture at offset + 2 pixels from the left
        {2, {60 - 16 - 2 - 2, 22}}, // picture at the right
        {1, {22, (900 - (240 + 30 + t.height() * 15)) / 2 / 15 - 2}}, // caption below, block centred
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.alinhamento);
        b->SetCaptionAlign(c.alinhamento);
        const QRect f = b->RetanguloSlot(0), cap = b->RetanguloCaption();
        EXPECT_EQ(f.size(), QSize(16, 16));
        EXPECT_NEAR(f.x(), c.figura.x(), 1);
        EXPECT_NEAR(f.y(), c.figura.y(), 1);
        switch (c.alinhamento) {
        case 0:
            EXPECT_NEAR(cap.center().x(), 30, 1);
            break;
        case 4:
            // In each arrangement the caption sits the 2-pixel offset away from the picture: after
            // it, before it or below it.
            EXPECT_EQ(cap.x(), f.right() + 1 + 2);
            break;
        case 2:
            EXPECT_EQ(cap.right() + 1, f.x() - 2);
            break;
        case 1:
            EXPECT_EQ(cap.y(), f.bottom() + 1 + 2);
            break;
        }
    }
}
