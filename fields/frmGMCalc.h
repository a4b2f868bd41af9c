#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

class QLabel;
class QToolButton;

namespace zorv {

class CampoTransferencia;

// The small borderless calculator that a numeric field opens under itself. One window serves
// the whole program (Compartilhada); the field sets Tag to its text, "|" and its number
// format, calls IniciaCalc and shows it; OK writes the display back into the field's text.
// While the display shows "Mask Error" (a result the format cannot show, a division by zero)
// OK and every key that would compute with the display are disabled, so the field keeps its
// value.
class frmGMCalc : public QWidget {
    Q_OBJECT
public:
    // Buttons by index.
    enum Botao {
        kIgual = 0,
        kSeparador = 1,
        kDigito0 = 2,
        kDigito9 = 11,
        kMemoriaLe = 12,
        kMemoriaMenos = 13,
        kMemoriaMais = 14,
        kMemoriaLimpa = 15,
        kSinal = 16,
        kPorcento = 17,
        kRaiz = 18,
        kLimpa = 19,
        kDivide = 20,
        kMultiplica = 21,
        kSubtrai = 22,
        kSoma = 23,
        kOK = 24
    };

    explicit frmGMCalc(QWidget* parent = nullptr);
    ~frmGMCalc() override;

    // The program's one calculator, created on demand as a child of the main window.
    static frmGMCalc* Compartilhada();
    // The calculator when it exists, else null.
    static frmGMCalc* Existente();
    // What a field does when it goes away: closes the calculator only when it serves that field.
    static void Libera(CampoTransferencia* campo);

    // The format a field's mask gives: with decimals, intDigits - 1 "#", "0." and decDigits
    // "0"; without, intDigits "#".
    static QString FormatoNumero(int intDigits, int decDigits);

    const int vgCaracteristica = 0;
    int vgSituacao = 1;
    const int vgFormID = 17;
    const int vgTipo = 11;

    // The field served; null once it is gone.
    CampoTransferencia* CtTransfer() const;
    void SetCtTransfer(CampoTransferencia* campo);

    // The start data: the field's text, "|", the number format.
    QString Tag;
    void IniciaCalc();
    void InicializaDisplay();
    void TrataNumeros(int qBotao);
    // Enables the window and shows it modeless with the focus.
    void Exibe();

    // Runs a button as a click does; a disabled button does nothing.
    void Pressiona(int indice);
    // True while the display shows the error text.
    bool EmErro() const { return erro_; }

    QLabel* lab = nullptr;
    QLabel* labMemo = nullptr;
    std::array<QToolButton*, 25> bot{};

protected:
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    bool TrataTecla(QKeyEvent* evento);
    void BotClick(int indice);
    void ShowValue(double valor);
    void MostraErro();
    void LeDisplay();
    double ValorDisplay() const;
    void NovoNumeroSeDevido();
    bool Igual(bool porcento);
    void Operador(int op);
    void AtualizaEstadoBotoes();
    void Fecha(bool perdeuAtivacao);

    CampoTransferencia* campo_ = nullptr;
    QPointer<QObject> campoVivo_;

    double CurrentValue = 0;
    double Accumulator = 0;
    double Memory = 0;
    int PendingOp = 0;
    bool OpJustPressed = false;
    bool StartNewNumber = false;
    bool DecimalMode = false;
    int DecimalPos = 0;
    int ClearCount = 0;
    QString NumberFormat;
    bool erro_ = false;
};

} // namespace zorv
