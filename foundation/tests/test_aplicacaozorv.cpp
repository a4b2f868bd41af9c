// An error that escapes an event handler ends that event, never the program: a paint, a timer, a
// click and a key each meet one, and the error window shows it (after the paint, for a paint;
// at once otherwise), the log keeps it, and the program goes on handling its events.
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

// A text box whose key handling fails.
class CaixaQueFalha : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F9) Falha();
        QLineEdit::keyPressEvent(e);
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

    teste::CasaTemporaria casa;
    QWidget janela;
    PainelQueFalha* quadro = nullptr;
    QPushButton* botao = nullptr;
    CaixaQueFalha* caixa = nullptr;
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

// A paint repeats with every expose: its error is shown the first time, then only logged, with
// the same text or another; the window keeps painting once the routine paints again.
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
    // Nor with another text each time.
    for (int vez = 1; vez <= 3; ++vez) {
        quadro->descricao = descricao + QStringLiteral(" na linha %1").arg(vez);
        quadro->repaint();
        QApplication::processEvents();
    }
    EXPECT_EQ(mostrados.size(), 1u);
    EXPECT_EQ(Registro().filter(descricao).size(), 6);
    quadro->falha = false;
    const int antes = quadro->pinturas;
    const QImage imagem = quadro->grab().toImage();
    EXPECT_GT(quadro->pinturas, antes);
    EXPECT_EQ(imagem.pixelColor(10, 10), QColor(Qt::white));
}

// A timer that fails every 20 ms (a requery of a database gone away) shows its error once: once
// the person closes the window, and as long as the timer goes on failing, its failures, with the
// same text or another each time, go to the log only, and the program goes on.
// Once it has not failed for kSilencioDoLugarMs since its last failure or the close, it is shown
// again. The window is the real one, answered by the person (Enter, or a click on its button).
TEST_F(ErroNoEvento, TemporizadorQueFalhaDeNovoSoVaiParaORegistro) {
    struct Caso {
        const char* nome;
        bool textoMuda;
        bool clica;
    };
    const Caso casos[] = {{"same text, Enter", false, false},
                          {"another text each time, click on Ok", true, true}};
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

} // namespace

#include "test_aplicacaozorv.moc"
