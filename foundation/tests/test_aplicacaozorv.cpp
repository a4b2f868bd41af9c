// An error that escapes an event handler ends that event, never the program: a paint, a timer, a
// click and a key each meet one, and the error window shows it (after the paint, for a paint;
// at once otherwise), the log keeps it, and the program goes on handling its events.
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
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
#include "GErro.h"
#include "Recursos.h"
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
        anterior = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& texto) { Registro() << texto; });
        Registro().clear();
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
        qInstallMessageHandler(anterior);
        DBox::Instancia().ExibeJanela = nullptr;
        FixaTwipsPorPixel(0);
        FechaArquivoRecursos();
    }
    static QStringList& Registro() {
        static QStringList linhas;
        return linhas;
    }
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
    QtMessageHandler anterior = nullptr;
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

// A paint repeats with every expose: its error is shown the first time, then only logged; the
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
    quadro->falha = false;
    const int antes = quadro->pinturas;
    const QImage imagem = quadro->grab().toImage();
    EXPECT_GT(quadro->pinturas, antes);
    EXPECT_EQ(imagem.pixelColor(10, 10), QColor(Qt::white));
}

} // namespace

#include "test_aplicacaozorv.moc"
