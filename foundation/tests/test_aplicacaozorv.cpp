// An error that escapes an event handler ends that event, never the program: a paint, a timer, a
// click and a key each meet one, and the error window shows it (after the paint, for a paint;
// at once otherwise), the log keeps it, and the program goes on handling its events. What a
// click or a key posts to run later is that act's, and its error is shown each time; the same
// error repeating from a timer or a paint is shown once, another error is shown.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

#include "AplicacaoZORV.h"
#include "ArquivoAtomico.h"
#include "CasaTemporaria.h"
#include "DBox.h"
#include "ErroCapturado.h"
#include "GErro.h"
#include "Monotonico.h"
#include "PessoaNosDialogos.h"
#include "Recursos.h"
#include "RegistroCapturado.h"
#include "Twips.h"
#include "frmMsgErros.h"

using namespace zorv;

namespace {

const QString kDescricao = QStringLiteral("O item não existe na coleção: Qtd");

[[noreturn]] void Falha(const QString& descricao = kDescricao) {
    throw GErro(3265, QStringLiteral("GRecordSet.FieldValue"), descricao);
}

// A box painted by a routine that fails while `falha` is set.
class PainelQueFalha : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    bool falha = false;
    QString descricao = kDescricao;
    bool pintando = false;
    int pinturas = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        pintando = true;
        const auto fim = qScopeGuard([this] { pintando = false; });
        ++pinturas;
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (falha) Falha(descricao);
    }
};

// A text box whose key handling fails, and which runs `aoSair` as the focus leaves it.
class CaixaQueFalha : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    std::function<void()> aoSair;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F9) Falha();
        QLineEdit::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QLineEdit::focusOutEvent(e);
        if (aoSair) aoSair();
    }
};

// A window that runs `trabalho` for each event of kTipoTrabalho posted to it.
class Destino : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    static inline const QEvent::Type kTipoTrabalho = QEvent::Type(QEvent::registerEventType());
    std::function<void()> trabalho;

protected:
    bool event(QEvent* e) override {
        if (e->type() != kTipoTrabalho) return QWidget::event(e);
        trabalho();
        return true;
    }
};

struct Mostrado {
    long numero;
    QString descricao;
    QString rotina;
    bool duranteAPintura;
};

class ErroNoEvento : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AbreArquivoRecursos());
        FixaTwipsPorPixel(15);
        ASSERT_NE(qobject_cast<AplicacaoZORV*>(qApp), nullptr)
            << "the tests run in the program's application object";
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& janela) {
            const DBox& c = DBox::Instancia();
            mostrados.push_back({c.NumErro(), c.Description, c.FunctionName(),
                                 AplicacaoZORV::Pintando() || quadro->pintando});
            janela.close();
        };
        auto* layout = new QVBoxLayout(&janela);
        quadro = new PainelQueFalha(&janela);
        quadro->setMinimumSize(100, 60);
        botao = new QPushButton(QStringLiteral("Falha"), &janela);
        caixa = new CaixaQueFalha(&janela);
        destino = new Destino(&janela);
        layout->addWidget(quadro);
        layout->addWidget(botao);
        layout->addWidget(caixa);
        janela.show();
        QApplication::setActiveWindow(&janela);
        QApplication::processEvents();
    }
    void TearDown() override {
        DBox::Instancia().ExibeJanela = nullptr;
        FixaTwipsPorPixel(0);
        FechaArquivoRecursos();
    }
    static QStringList& Registro() { return teste::RegistroCapturado::Linhas(); }
    // The program still runs its events: a timer set now fires.
    static bool SegueRodando() {
        bool rodou = false;
        QTimer::singleShot(0, qApp, [&rodou] { rodou = true; });
        QApplication::processEvents();
        return rodou;
    }

    // An export into a folder of the home that is not there: the writer refuses it, and the work
    // raises the reason as the program's work does.
    void Exporta(const QString& pasta) {
        ++exportacoes;
        QString erro;
        if (!GravaArquivoDoUsuario(casa.Dir() + pasta + QStringLiteral("/clientes.txt"), "ANA\n", &erro))
            throw GErro(75, QStringLiteral("Exporta"), erro);
    }
    // Runs the events until `n` exports ran (work posted by posted work comes a pass later).
    bool Exportou(int n) {
        return QTest::qWaitFor([&] { return exportacoes >= n; }, 5000);
    }

    teste::CasaTemporaria casa;
    QWidget janela;
    PainelQueFalha* quadro = nullptr;
    QPushButton* botao = nullptr;
    CaixaQueFalha* caixa = nullptr;
    Destino* destino = nullptr;
    int exportacoes = 0;
    std::vector<Mostrado> mostrados;
    teste::RegistroCapturado registro;
};

TEST_F(ErroNoEvento, CadaEventoMostraOErroEOProgramaSegue) {
    struct Caso {
        const char* nome;
        std::function<void()> dispara;
        bool aposOEvento; // shown once the event is over, not from inside it
        QString rotina;
        long numero;
        QString descricao;
    };
    QObject::connect(botao, &QPushButton::clicked,
                     [] { throw std::out_of_range("posição 7 fora da lista"); });
    QTimer relogio;
    relogio.setSingleShot(true);
    QObject::connect(&relogio, &QTimer::timeout, [] { Falha(); });
    const Caso casos[] = {
        {"paint",
         [&] {
             quadro->falha = true;
             quadro->repaint();
         },
         true, QStringLiteral("PainelQueFalha (Paint)"), 3265, kDescricao},
        {"timer", [&] { relogio.start(0); }, false, QStringLiteral("QTimer (Timer)"), 3265, kDescricao},
        {"click", [&] { QTest::mouseClick(botao, Qt::LeftButton); }, false,
         QStringLiteral("QPushButton (MouseButtonRelease)"), 0, QStringLiteral("posição 7 fora da lista")},
        {"key",
         [&] {
             QApplication::setActiveWindow(&janela);
             caixa->setFocus();
             ASSERT_EQ(QApplication::focusWidget(), caixa);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
         },
         false, QStringLiteral("CaixaQueFalha (KeyPress)"), 3265, kDescricao},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mostrados.clear();
        Registro().clear();
        quadro->falha = false;
        EXPECT_NO_THROW(c.dispara());
        if (c.aposOEvento) EXPECT_TRUE(mostrados.empty()) << "shown from inside the event";
        QApplication::processEvents();
        ASSERT_EQ(mostrados.size(), 1u);
        EXPECT_EQ(mostrados[0].numero, c.numero);
        EXPECT_EQ(mostrados[0].descricao, c.descricao);
        EXPECT_FALSE(mostrados[0].duranteAPintura);
        EXPECT_EQ(mostrados[0].rotina, c.rotina);
        EXPECT_EQ(Registro().filter(c.descricao).size(), 1) << Registro().join(u'\n').toStdString();
        EXPECT_TRUE(SegueRodando());
        EXPECT_TRUE(janela.isVisible());
    }
}

// A paint repeats with every expose: its error is shown the first time, then only logged, also
// when only a figure in its text moves on; another error of the paint is shown, once too. The
// window keeps painting once the routine paints again.
TEST_F(ErroNoEvento, PinturaQueFalhaDeNovoSoVaiParaORegistro) {
    const QString descricao = QStringLiteral("Outra falha na pintura");
    quadro->descricao = descricao;
    quadro->falha = true;
    for (int vez = 1; vez <= 3; ++vez) {
        quadro->repaint();
        QApplication::processEvents();
    }
    EXPECT_EQ(mostrados.size(), 1u);
    EXPECT_EQ(Registro().filter(descricao).size(), 3);
    // Another error, whose row moves on at each paint.
    for (int vez = 1; vez <= 3; ++vez) {
        quadro->descricao = descricao + QStringLiteral(" na linha %1").arg(vez);
        quadro->repaint();
        QApplication::processEvents();
    }
    ASSERT_EQ(mostrados.size(), 2u);
    EXPECT_EQ(mostrados[1].descricao, descricao + QStringLiteral(" na linha 1"));
    EXPECT_EQ(Registro().filter(descricao).size(), 6);
    quadro->falha = false;
    const int antes = quadro->pinturas;
    const QImage imagem = quadro->grab().toImage();
    EXPECT_GT(quadro->pinturas, antes);
    EXPECT_EQ(imagem.pixelColor(10, 10), QColor(Qt::white));
}

// A timer that fails every 20 ms (a requery of a database gone away) shows its error once: once
// the person closes the window, and as long as the timer goes on failing, its failures, with the
// same text or one whose count moves on each time, go to the log only, and the program goes on.
// Once it has not failed for kSilencioDoLugarMs since its last failure or the close, it is shown
// again. The window is the real one, answered by the person (Enter, or a click on its button).
TEST_F(ErroNoEvento, TemporizadorQueFalhaDeNovoSoVaiParaORegistro) {
    struct Caso {
        const char* nome;
        bool textoMuda;
        bool clica;
    };
    const Caso casos[] = {{"same text, Enter", false, false},
                          {"a count moving on in the text, click on Ok", true, true}};
    const teste::ErrosNaTela naTela;
    qint64 agora = MonotonicoMs();
    const FonteMonotonica fonte = DefineFonteMonotonica([&agora] { return agora; });
    const auto restaura = qScopeGuard([&fonte] { DefineFonteMonotonica(fonte); });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Registro().clear();
        QTimer relogio;
        relogio.setInterval(20);
        bool falha = true;
        int tiques = 0;
        int falhas = 0;
        QObject::connect(&relogio, &QTimer::timeout, [&] {
            ++tiques;
            if (!falha) return;
            ++falhas;
            const QString texto = QStringLiteral("Conexão com o banco de dados perdida");
            throw GErro(3021, QStringLiteral("GRecordSet.Requery"),
                        c.textoMuda ? texto + QStringLiteral(" (%1)").arg(falhas) : texto);
        });
        QStringList vistas;
        int esperadas = 1;
        teste::RoteiroModal pessoa;
        for (int i = 0; i < 3; ++i)
            pessoa.Quando<frmMsgErros>(
                QStringLiteral("fecha a janela de erro %1").arg(i),
                [](frmMsgErros* caixa) { return caixa->isActiveWindow(); },
                [&](frmMsgErros* caixa) {
                    vistas << caixa->labMsg->text() + u' ' + caixa->txtDetalhes->toPlainText();
                    // One that should not come: the timer stops, so the test ends.
                    if (vistas.size() > esperadas) relogio.stop();
                    if (c.clica)
                        QTest::mouseClick(caixa->botOk, Qt::LeftButton);
                    else
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                });
        const auto falhou = [&](int vezes) {
            const int ate = falhas + vezes;
            return QTest::qWaitFor([&] { return falhas >= ate || !relogio.isActive(); }, 20000);
        };
        relogio.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !vistas.isEmpty(); }, 20000));
        ASSERT_TRUE(falhou(25));
        ASSERT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
        EXPECT_TRUE(
            vistas[0].contains(c.textoMuda ? QStringLiteral("perdida (1)") : QStringLiteral("perdida")))
            << vistas[0].toStdString();
        EXPECT_EQ(Registro().filter(QStringLiteral("GRecordSet.Requery")).size(), falhas);
        if (c.textoMuda) EXPECT_EQ(Registro().filter(QStringLiteral("perdida (%1)").arg(falhas)).size(), 1);
        EXPECT_TRUE(SegueRodando());

        // Nearly the whole time of silence later, a failure is still a moment after the last.
        agora += kSilencioDoLugarMs - 1;
        ASSERT_TRUE(falhou(3));
        EXPECT_EQ(vistas.size(), 1);

        // The timer runs without failing for the whole time: its next failure is news.
        falha = false;
        const int semFalha = tiques;
        ASSERT_TRUE(QTest::qWaitFor([&] { return tiques >= semFalha + 3; }, 20000));
        agora += kSilencioDoLugarMs;
        esperadas = 2;
        falha = true;
        ASSERT_TRUE(QTest::qWaitFor([&] { return vistas.size() == 2 || !relogio.isActive(); }, 20000));
        ASSERT_TRUE(falhou(10));
        relogio.stop();
        QApplication::processEvents();
        EXPECT_EQ(vistas.size(), 2) << vistas.join(u'\n').toStdString();
        EXPECT_EQ(Registro().filter(QStringLiteral("GRecordSet.Requery")).size(), falhas);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A click is the person's own act: each click whose handler fails is answered.
TEST_F(ErroNoEvento, CadaCliqueQueFalhaEMostrado) {
    int cliques = 0;
    QObject::connect(botao, &QPushButton::clicked, [&cliques] {
        ++cliques;
        throw GErro(3021, QStringLiteral("GRecordSet.Requery"), QStringLiteral("Sem registro atual"));
    });
    for (int vez = 1; vez <= 3; ++vez) {
        QTest::mouseClick(botao, Qt::LeftButton);
        QApplication::processEvents();
    }
    EXPECT_EQ(cliques, 3);
    EXPECT_EQ(mostrados.size(), 3u);
}

// Work a click or a key starts counts as that act however it is run: posted to run later, in
// any of the ways a handler posts, or sent while the act is handled (the focus leaving a box on
// Tab). The export it runs is refused the same way each time, and each time the window says so.
TEST_F(ErroNoEvento, TrabalhoDoAtoMostraCadaFalha) {
    const auto exporta = [this] { Exporta(QStringLiteral("sumiu")); };
    struct Caso {
        const char* nome;
        Qt::Key tecla; // Qt::Key_unknown: a click on the button
        std::function<QMetaObject::Connection()> liga;
    };
    const Caso casos[] = {
        {"queued connection", Qt::Key_unknown,
         [&] {
             return QObject::connect(botao, &QPushButton::clicked, destino, exporta, Qt::QueuedConnection);
         }},
        {"zero-time single shot", Qt::Key_unknown,
         [&] {
             return QObject::connect(botao, &QPushButton::clicked,
                                     [&] { QTimer::singleShot(0, destino, exporta); });
         }},
        {"invokeMethod queued", Qt::Key_unknown,
         [&] {
             return QObject::connect(botao, &QPushButton::clicked, [&] {
                 QMetaObject::invokeMethod(destino, exporta, Qt::QueuedConnection);
             });
         }},
        {"posted event", Qt::Key_unknown,
         [&] {
             destino->trabalho = exporta;
             return QObject::connect(botao, &QPushButton::clicked, [&] {
                 QCoreApplication::postEvent(destino, new QEvent(Destino::kTipoTrabalho));
             });
         }},
        {"posted by posted work", Qt::Key_unknown,
         [&] {
             return QObject::connect(botao, &QPushButton::clicked, [&] {
                 QMetaObject::invokeMethod(
                     destino, [&] { QTimer::singleShot(0, destino, exporta); }, Qt::QueuedConnection);
             });
         }},
        {"Enter posting", Qt::Key_Return,
         [&] {
             return QObject::connect(caixa, &QLineEdit::returnPressed,
                                     [&] { QTimer::singleShot(0, destino, exporta); });
         }},
        {"focus leaving on Tab", Qt::Key_Tab,
         [&] {
             caixa->aoSair = exporta;
             return QMetaObject::Connection();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mostrados.clear();
        Registro().clear();
        exportacoes = 0;
        const QMetaObject::Connection ligacao = c.liga();
        for (int vez = 1; vez <= 3; ++vez) {
            if (c.tecla == Qt::Key_unknown) {
                QTest::mouseClick(botao, Qt::LeftButton);
            } else {
                QApplication::setActiveWindow(&janela);
                caixa->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), caixa);
                QTest::keyClick(QApplication::focusWidget(), c.tecla);
            }
            ASSERT_TRUE(Exportou(vez));
            QApplication::processEvents();
            ASSERT_EQ(mostrados.size(), size_t(vez));
            EXPECT_EQ(mostrados.back().numero, 75);
            EXPECT_TRUE(mostrados.back().descricao.contains(QStringLiteral("sumiu/clientes.txt")))
                << mostrados.back().descricao.toStdString();
        }
        EXPECT_EQ(Registro().filter(QStringLiteral("sumiu/clientes.txt")).size(), 3);
        QObject::disconnect(ligacao);
        caixa->aoSair = nullptr;
        destino->trabalho = nullptr;
    }
}

// Work the program posts by itself (here at each tick of a timer) to one window: its error is
// shown once while it repeats, even as the figures in it change; another error from other work
// posted to the same window is shown at once, and so is the same error from work a click posted
// there.
TEST_F(ErroNoEvento, OutroErroDoMesmoLugarEhMostrado) {
    qint64 agora = MonotonicoMs();
    const FonteMonotonica fonte = DefineFonteMonotonica([&agora] { return agora; });
    const auto restaura = qScopeGuard([&fonte] { DefineFonteMonotonica(fonte); });
    QString pasta = QStringLiteral("sumiu1");
    QTimer relogio;
    relogio.setInterval(20);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        QMetaObject::invokeMethod(
            destino, [this, p = pasta] { Exporta(p); }, Qt::QueuedConnection);
    });
    relogio.start();
    const auto falhou = [&](int vezes) { return Exportou(exportacoes + vezes); };
    const auto descricoes = [&] {
        QStringList d;
        for (const Mostrado& m : mostrados)
            d << m.descricao;
        return d.join(u'\n').toStdString();
    };

    ASSERT_TRUE(falhou(10));
    EXPECT_EQ(mostrados.size(), 1u) << descricoes();
    // A folder numbered after each tick: the same failure.
    for (int n = 2; n <= 6; ++n) {
        pasta = QStringLiteral("sumiu%1").arg(n);
        ASSERT_TRUE(falhou(2));
    }
    EXPECT_EQ(mostrados.size(), 1u) << descricoes();

    pasta = QStringLiteral("apagada");
    ASSERT_TRUE(falhou(10));
    ASSERT_EQ(mostrados.size(), 2u) << descricoes();
    EXPECT_TRUE(mostrados[1].descricao.contains(QStringLiteral("apagada/clientes.txt")));

    // The click's own export, refused as the timer's is, at the same window.
    QObject::connect(
        botao, &QPushButton::clicked, destino, [this] { Exporta(QStringLiteral("apagada")); },
        Qt::QueuedConnection);
    const int antes = exportacoes;
    QTest::mouseClick(botao, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mostrados.size() == 3u; }, 5000)) << descricoes();
    EXPECT_EQ(mostrados[2].rotina, QStringLiteral("Destino (MetaCall)"));
    ASSERT_TRUE(falhou(10));
    relogio.stop();
    QApplication::processEvents();
    EXPECT_EQ(mostrados.size(), 3u) << descricoes();
    EXPECT_EQ(Registro().filter(QStringLiteral("/clientes.txt")).size(), exportacoes);
    EXPECT_GT(exportacoes, antes + 10);
}

} // namespace

#include "test_aplicacaozorv.moc"
