#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <map>

#include "CampoTransferencia.h"
#include "CasaTemporaria.h"
#include "Contexto.h"
#include "ServicosShell.h"
#include "frmGMCalc.h"

using namespace zorv;

namespace {

// A numeric field as the calculator sees it: a real line edit on a form.
class CampoLinha : public CampoTransferencia {
public:
    explicit CampoLinha(QWidget* form) : edit(new QLineEdit(form)) {}
    QString Text() const override { return edit->text(); }
    void SetText(const QString& texto) override { edit->setText(texto); }
    void SetFocus() override { ++focos; }
    void LostFocus() override { ++perdas; }
    QLineEdit* edit;
    int focos = 0;
    int perdas = 0;
};

class Calculadora : public ::testing::Test {
protected:
    void SetUp() override {
        delete frmGMCalc::Existente();
        form.setLayout(new QVBoxLayout);
        form.show();
    }
    void TearDown() override { delete frmGMCalc::Existente(); }

    frmGMCalc* Abre(CampoLinha& campo, int intDigits = 7, int decDigits = 2) {
        frmGMCalc* calc = frmGMCalc::Compartilhada();
        calc->SetCtTransfer(&campo);
        calc->Tag = campo.Text() + QStringLiteral("|") + frmGMCalc::FormatoNumero(intDigits, decDigits);
        calc->IniciaCalc();
        calc->Exibe();
        return calc;
    }

    // Clicks the buttons a sequence names: digits, "," "+" "-" "*" "/" "=" "%", C clear,
    // n sign, r square root, R memory recall, P memory plus, M memory minus, Z memory clear,
    // K OK.
    static void Clica(frmGMCalc* calc, const QString& sequencia) {
        static const std::map<QChar, int> botoes = {{u',', frmGMCalc::kSeparador},
                                                    {u'+', frmGMCalc::kSoma},
                                                    {u'-', frmGMCalc::kSubtrai},
                                                    {u'*', frmGMCalc::kMultiplica},
                                                    {u'/', frmGMCalc::kDivide},
                                                    {u'=', frmGMCalc::kIgual},
                                                    {u'%', frmGMCalc::kPorcento},
                                                    {u'C', frmGMCalc::kLimpa},
                                                    {u'n', frmGMCalc::kSinal},
                                                    {u'r', frmGMCalc::kRaiz},
                                                    {u'R', frmGMCalc::kMemoriaLe},
                                                    {u'P', frmGMCalc::kMemoriaMais},
                                                    {u'M', frmGMCalc::kMemoriaMenos},
                                                    {u'Z', frmGMCalc::kMemoriaLimpa},
                                                    {u'K', frmGMCalc::kOK}};
        for (const QChar c : sequencia) {
            const int i = c.isDigit() ? frmGMCalc::kDigito0 + c.digitValue() : botoes.at(c);
            QTest::mouseClick(calc->bot[i], Qt::LeftButton);
        }
    }

    teste::CasaTemporaria casa;
    QWidget form;
};

struct CasoConta {
    const char* sequencia;
    int intDigits, decDigits;
    const char* display;
};

} // namespace

TEST_F(Calculadora, Contas) {
    const CasoConta casos[] = {
        {"12+3=", 7, 2, "15,00"},
        {"12+3==", 7, 2, "15,00"}, // "=" again changes nothing
        {"200+10%", 7, 2, "220,00"},
        {"200-10%", 7, 2, "180,00"},
        {"200*10%", 7, 2, "20,00"},
        {"200/10%", 7, 2, "2000,00"},
        {"5+*3=", 7, 2, "15,00"},         // the second operator replaces the first
        {"12345678", 7, 2, "1234567,00"}, // integer digits stop at the format's width
        {",123", 7, 2, "0,13"},           // a third decimal overwrites the second
        {"1,5+2,25=", 7, 2, "3,75"},
        {"16r", 7, 2, "4,00"},
        {"7n", 7, 2, "-7,00"},
        {"5+3C2=", 7, 2, "7,00"},  // one clear empties the entry
        {"5+3CC2=", 7, 2, "2,00"}, // a second clear also empties the accumulator
        {"5PCR", 7, 2, "5,00"},    // memory plus, clear, recall
        {"9+1=8", 7, 2, "8,00"},   // a digit after "=" starts a new number
        {"12+3=", 5, 0, "15"},
        {"10/4=", 5, 0, "3"}, // the format rounds what it shows
    };
    for (const auto& c : casos) {
        CampoLinha campo(&form);
        frmGMCalc* calc = Abre(campo, c.intDigits, c.decDigits);
        Clica(calc, QString::fromLatin1(c.sequencia));
        EXPECT_EQ(calc->lab->text(), QString::fromUtf8(c.display)) << c.sequencia;
        EXPECT_FALSE(calc->EmErro()) << c.sequencia;
    }
}

TEST_F(Calculadora, AberturaComOTextoDoCampoEBotoesIniciais) {
    CampoLinha campo(&form);
    campo.SetText(QStringLiteral("1.234,5"));
    frmGMCalc* calc = Abre(campo);
    EXPECT_EQ(calc->lab->text(), QStringLiteral("1234,50"));
    EXPECT_TRUE(calc->bot[frmGMCalc::kSeparador]->isEnabled());
    for (int i :
         {frmGMCalc::kMemoriaLe, frmGMCalc::kMemoriaMenos, frmGMCalc::kMemoriaMais, frmGMCalc::kMemoriaLimpa})
        EXPECT_FALSE(calc->bot[i]->isEnabled()) << i;
    EXPECT_TRUE(calc->labMemo->text().isEmpty());

    // Memory plus is offered only for a positive display; the memory shows "M" while positive.
    Clica(calc, QStringLiteral("5n"));
    EXPECT_FALSE(calc->bot[frmGMCalc::kMemoriaMais]->isEnabled());
    EXPECT_FALSE(calc->bot[frmGMCalc::kRaiz]->isEnabled());
    Clica(calc, QStringLiteral("n"));
    Clica(calc, QStringLiteral("P"));
    EXPECT_EQ(calc->labMemo->text(), QStringLiteral("M"));
    EXPECT_TRUE(calc->bot[frmGMCalc::kMemoriaLe]->isEnabled());

    // A format without decimals leaves the separator off.
    CampoLinha inteiro(&form);
    calc = Abre(inteiro, 4, 0);
    EXPECT_FALSE(calc->bot[frmGMCalc::kSeparador]->isEnabled());
    EXPECT_EQ(frmGMCalc::FormatoNumero(7, 2), QStringLiteral("######0.00"));
    EXPECT_EQ(frmGMCalc::FormatoNumero(4, 0), QStringLiteral("####"));
}

TEST_F(Calculadora, ErroNaoChegaAoCampo) {
    const char* erros[] = {
        "0-1234567=", // negative with every integer digit: one character too long
        "5/0=",       // division by zero
        "5/0%",
        "9999999*9=",
    };
    for (const char* sequencia : erros) {
        CampoLinha campo(&form);
        campo.SetText(QStringLiteral("42,00"));
        frmGMCalc* calc = Abre(campo);
        Clica(calc, QString::fromLatin1(sequencia));
        EXPECT_EQ(calc->lab->text(), QStringLiteral("Mask Error")) << sequencia;
        EXPECT_TRUE(calc->EmErro());
        for (int i : {frmGMCalc::kOK, frmGMCalc::kIgual, frmGMCalc::kSoma, frmGMCalc::kPorcento,
                      frmGMCalc::kSinal, frmGMCalc::kMemoriaMais})
            EXPECT_FALSE(calc->bot[i]->isEnabled()) << sequencia << " " << i;

        // Neither a click, the "=" key nor a chained operator computes with the error text.
        Clica(calc, QStringLiteral("K"));
        QTest::keyClick(calc, Qt::Key_Equal);
        QTest::keyClick(calc, Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(calc->lab->text(), QStringLiteral("Mask Error"));
        EXPECT_TRUE(calc->isVisible());
        EXPECT_EQ(campo.Text(), QStringLiteral("42,00"));

        // A new number clears the error; OK then hands it back.
        Clica(calc, QStringLiteral("7"));
        EXPECT_EQ(calc->lab->text(), QStringLiteral("7,00"));
        Clica(calc, QStringLiteral("K"));
        EXPECT_EQ(campo.Text(), QStringLiteral("7,00"));
        EXPECT_FALSE(calc->isVisible());
    }
}

TEST_F(Calculadora, ErroEmCadeiaFicaNoDisplay) {
    CampoLinha campo(&form);
    frmGMCalc* calc = Abre(campo);
    Clica(calc, QStringLiteral("5/0+"));
    EXPECT_EQ(calc->lab->text(), QStringLiteral("Mask Error"));
    EXPECT_FALSE(calc->bot[frmGMCalc::kOK]->isEnabled());
    // Clear shows a number again.
    Clica(calc, QStringLiteral("C"));
    EXPECT_EQ(calc->lab->text(), QStringLiteral("0,00"));
    EXPECT_TRUE(calc->bot[frmGMCalc::kOK]->isEnabled());
}

TEST_F(Calculadora, Teclado) {
    CampoLinha campo(&form);
    frmGMCalc* calc = Abre(campo);
    const Qt::KeyboardModifier kp = Qt::KeypadModifier;
    // Keypad digits, "," and operators; "=" key; main-keyboard digits do nothing.
    for (auto [tecla, mods] :
         std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>>{{Qt::Key_1, kp},
                                                                          {Qt::Key_2, kp},
                                                                          {Qt::Key_3, {}},
                                                                          {Qt::Key_Comma, kp},
                                                                          {Qt::Key_5, kp},
                                                                          {Qt::Key_Asterisk, kp},
                                                                          {Qt::Key_2, kp},
                                                                          {Qt::Key_Equal, {}}})
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : calc, tecla, mods);
    EXPECT_EQ(calc->lab->text(), QStringLiteral("25,00"));
    QTest::keyClick(calc, Qt::Key_C);
    EXPECT_EQ(calc->lab->text(), QStringLiteral("0,00"));
    for (auto tecla :
         {Qt::Key_9, Qt::Key_Slash, Qt::Key_3, Qt::Key_Minus, Qt::Key_1, Qt::Key_Plus, Qt::Key_4})
        QTest::keyClick(calc, tecla, kp);
    QTest::keyClick(calc, Qt::Key_Equal);
    EXPECT_EQ(calc->lab->text(), QStringLiteral("6,00"));

    // Enter on the focused OK button hands the display back.
    QTest::keyClick(calc->bot[frmGMCalc::kOK], Qt::Key_Return);
    EXPECT_EQ(campo.Text(), QStringLiteral("6,00"));
    EXPECT_FALSE(calc->isVisible());
}

TEST_F(Calculadora, EnterFazAContaPendenteEDevolveOResultado) {
    const Qt::KeyboardModifier kp = Qt::KeypadModifier;
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        CampoLinha campo(&form);
        frmGMCalc* calc = Abre(campo);
        // 12 + 3,5 Enter, typed as a user does; the focus stays on OK throughout.
        for (auto tecla : {Qt::Key_1, Qt::Key_2, Qt::Key_Plus, Qt::Key_3, Qt::Key_Comma, Qt::Key_5})
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : calc, tecla, kp);
        EXPECT_EQ(calc->lab->text(), QStringLiteral("3,50"));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : calc, enter,
                        enter == Qt::Key_Enter ? kp : Qt::NoModifier);
        EXPECT_EQ(campo.Text(), QStringLiteral("15,50"));
        EXPECT_FALSE(calc->isVisible());
    }

    // A pending division by zero leaves the error on the display and the field as it was.
    CampoLinha campo(&form);
    campo.SetText(QStringLiteral("7,00"));
    frmGMCalc* calc = Abre(campo);
    for (auto tecla : {Qt::Key_8, Qt::Key_Slash, Qt::Key_0})
        QTest::keyClick(calc, tecla, kp);
    QTest::keyClick(calc, Qt::Key_Return);
    EXPECT_EQ(campo.Text(), QStringLiteral("7,00"));
    EXPECT_TRUE(calc->isVisible());
}

TEST_F(Calculadora, FechaDeCadaJeitoSemJanelaPendente) {
    CampoLinha campo(&form);
    campo.SetText(QStringLiteral("3,00"));

    // OK: hidden, not destroyed; the field gets the focus and the display.
    frmGMCalc* calc = Abre(campo);
    Clica(calc, QStringLiteral("+4=K"));
    EXPECT_EQ(campo.Text(), QStringLiteral("7,00"));
    EXPECT_EQ(campo.focos, 1);
    EXPECT_FALSE(calc->isVisible());
    EXPECT_FALSE(calc->isEnabled());
    EXPECT_EQ(frmGMCalc::Existente(), calc);

    // Esc: hidden, the field unchanged and focused.
    calc = Abre(campo);
    Clica(calc, QStringLiteral("9"));
    QTest::keyClick(calc, Qt::Key_Escape);
    EXPECT_FALSE(calc->isVisible());
    EXPECT_EQ(campo.Text(), QStringLiteral("7,00"));
    EXPECT_EQ(campo.focos, 2);

    // Losing activation: hidden, the field's LostFocus runs and the field is let go.
    calc = Abre(campo);
    QEvent desativa(QEvent::WindowDeactivate);
    QApplication::sendEvent(calc, &desativa);
    EXPECT_FALSE(calc->isVisible());
    EXPECT_EQ(campo.perdas, 1);
    EXPECT_EQ(calc->CtTransfer(), nullptr);
    // Hiding a window already closed does not run it again.
    QApplication::sendEvent(calc, &desativa);
    EXPECT_EQ(campo.perdas, 1);
}

TEST_F(Calculadora, SoOCampoServidoFechaACalculadora) {
    CampoLinha servido(&form), outro(&form);
    frmGMCalc* calc = Abre(servido);
    frmGMCalc::Libera(&outro);
    EXPECT_TRUE(calc->isVisible());
    EXPECT_EQ(calc->CtTransfer(), &servido);
    frmGMCalc::Libera(&servido);
    EXPECT_FALSE(calc->isVisible());
    EXPECT_EQ(calc->CtTransfer(), nullptr);
    EXPECT_EQ(frmGMCalc::Existente(), calc);
}

TEST_F(Calculadora, CampoDestruidoEnquantoAberta) {
    auto campo = std::make_unique<CampoLinha>(&form);
    frmGMCalc* calc = Abre(*campo);
    Clica(calc, QStringLiteral("8"));
    delete campo->edit;
    campo.reset();
    EXPECT_EQ(calc->CtTransfer(), nullptr);
    Clica(calc, QStringLiteral("K")); // nothing left to write to
    EXPECT_FALSE(calc->isVisible());
    QEvent desativa(QEvent::WindowDeactivate);
    calc->Exibe();
    QApplication::sendEvent(calc, &desativa);
    EXPECT_FALSE(calc->isVisible());
}

TEST_F(Calculadora, DonoDestruidoRecriaSobDemanda) {
    class Shell : public ServicosShell {
    public:
        QWidget* principal = nullptr;
        QWidget* JanelaPrincipal() const override { return principal; }
    } shell;
    auto principal = std::make_unique<QMainWindow>();
    shell.principal = principal.get();
    ctx().shell = &shell;

    CampoLinha campo(&form);
    QPointer<frmGMCalc> calc = Abre(campo);
    EXPECT_EQ(calc->parentWidget(), principal.get());
    principal.reset();
    EXPECT_TRUE(calc.isNull());
    EXPECT_EQ(frmGMCalc::Existente(), nullptr);

    ctx().shell = nullptr;
    frmGMCalc* nova = Abre(campo);
    ASSERT_NE(nova, nullptr);
    Clica(nova, QStringLiteral("1K"));
    EXPECT_EQ(campo.Text(), QStringLiteral("1,00"));
}
