/*
 * A borderless calculator window shared by numeric fields. Compartilhada creates one instance held
 * by a QPointer. The field stores itself through SetCtTransfer, fills Tag, calls IniciaCalc and
 * then Exibe. Clicks, and keys mapped by TrataTecla, both reach BotClick, which drives a small
 * state machine over CurrentValue, Accumulator, PendingOp and Memory. Every shown value goes
 * through ShowValue, which formats it with NumberFormat or switches to the error text, and
 * LeDisplay reads the shown value back so later steps compute with what is displayed. OK hands the
 * display text to the field, and losing activation closes the window.
 */
#include "frmGMCalc.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <cmath>

#include "CampoTransferencia.h"
#include "Contexto.h"
#include "ServicosShell.h"
#include "GErro.h"
#include "Numeros.h"
#include "TeclasVK.h"
#include "Twips.h"

namespace zorv {

namespace {

// Shown in place of any value that cannot be formatted; while it shows, erro_ is set and
// ValorDisplay returns 0 instead of parsing it.
const QString kErroMascara = QStringLiteral("Mask Error");

// The pointer exists from first use; being a QPointer it reads null once the window is destroyed,
// and Compartilhada then builds a new one.
QPointer<frmGMCalc>& Instancia() {
    static QPointer<frmGMCalc> instancia;
    return instancia;
}

// Twips to pixels by integer division, so fractions of a pixel are dropped.
int Px(int twips) {
    return twips / TwipsPorPixelX();
}
int Py(int twips) {
    return twips / TwipsPorPixelY();
}

// Five columns by five rows, left to right and top to bottom.
constexpr int kLayout[5][5] = {
    {12, 13, 14, 15, 24}, {16, 9, 10, 11, 20}, {17, 6, 7, 8, 21}, {18, 3, 4, 5, 22}, {19, 2, 1, 0, 23}};

// The caption of button index i. The separator shows the context's decimal separator, and an index
// without a case gets an empty caption.
QString Legenda(int i) {
    if (i == frmGMCalc::kIgual) return QStringLiteral("=");
    if (i == frmGMCalc::kSeparador) return ctx().g_sep_decimal;
    // kDigito0 to kDigito9 are ten consecutive indexes, so index 2 shows "0" and 11 shows "9".
    if (i >= frmGMCalc::kDigito0 && i <= frmGMCalc::kDigito9) return QString::number(i - frmGMCalc::kDigito0);
    switch (i) {
    case frmGMCalc::kMemoriaLe:
        return QStringLiteral("MR");
    case frmGMCalc::kMemoriaMenos:
        return QStringLiteral("M-");
    case frmGMCalc::kMemoriaMais:
        return QStringLiteral("M+");
    case frmGMCalc::kMemoriaLimpa:
        return QStringLiteral("MC");
    case frmGMCalc::kSinal:
        return QStringLiteral("\u00B1");
    case frmGMCalc::kPorcento:
        return QStringLiteral("%");
    case frmGMCalc::kRaiz:
        return QStringLiteral("\u221A");
    case frmGMCalc::kLimpa:
        return QStringLiteral("C");
    case frmGMCalc::kDivide:
        return QStringLiteral("\u00F7");
    case frmGMCalc::kMultiplica:
        return QStringLiteral("\u00D7");
    case frmGMCalc::kSubtrai:
        return QStringLiteral("\u2212");
    case frmGMCalc::kSoma:
        return QStringLiteral("+");
    case frmGMCalc::kOK:
        return QStringLiteral("OK");
    default:
        return {};
    }
}

} // namespace

frmGMCalc::frmGMCalc(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmGMCalc"));
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(8.25);
    setFont(fonte);
    setFixedSize(Px(1635), Py(1620));

    // Frame 60 twips, display 330, then a row of 195 and four of 240.
    const int margem = 60, larguraCol = (1635 - 2 * margem) / 5;
    // The display spans the width inside the 60-twip frame; labMemo below sits inside its left end
    // to show "M" over it.
    lab = new QLabel(this);
    lab->setObjectName(QStringLiteral("lab"));
    lab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lab->setFrameShape(QFrame::Box);
    lab->setAutoFillBackground(true);
    QPalette p = lab->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    lab->setPalette(p);
    lab->setGeometry(Px(margem), Py(margem), Px(1635 - 2 * margem), Py(330));

    labMemo = new QLabel(this);
    labMemo->setObjectName(QStringLiteral("labMemo"));
    QPalette pm = labMemo->palette();
    pm.setColor(QPalette::WindowText, Qt::blue);
    labMemo->setPalette(pm);
    labMemo->setGeometry(Px(margem + 30), Py(margem + 30), Px(200), Py(270));

    // Worked layout in twips: each column is (1635 - 120) / 5 = 303 wide, so five end at 60 + 1515
    // = 1575, leaving 60 at the right. Rows begin at 405 (frame 60, display 330, gap 15), and 195
    // + 4 × 240 = 1155 ends them at 1560, leaving 60 of the 1620 height.
    int topo = 405;
    for (int linha = 0; linha < 5; ++linha) {
        const int altura = linha == 0 ? 195 : 240;
        for (int col = 0; col < 5; ++col) {
            const int i = kLayout[linha][col];
            auto* b = new QToolButton(this);
            b->setObjectName(QStringLiteral("bot%1").arg(i));
            b->setText(Legenda(i));
            b->setGeometry(Px(margem + col * larguraCol), Py(topo), Px(larguraCol), Py(altura));
            // With the filter, a key pressed while a button holds the focus goes through
            // TrataTecla before the button sees it.
            b->installEventFilter(this);
            // The index is captured by value, so every button calls BotClick with its own index
            // whatever its caption says.
            connect(b, &QToolButton::clicked, this, [this, i] { BotClick(i); });
            // bot is indexed by the Botao value, not by the place on screen.
            bot[i] = b;
        }
        topo += altura;
    }

    // At the top of the screen, its left edge at the middle; the field moves it afterwards.
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->geometry().center().x(), tela->geometry().top());
}

frmGMCalc::~frmGMCalc() = default;

frmGMCalc* frmGMCalc::Compartilhada() {
    QPointer<frmGMCalc>& instancia = Instancia();
    // The parent is the shell's main window when the context has a shell; otherwise the window has
    // no parent.
    if (!instancia) instancia = new frmGMCalc(ctx().shell ? ctx().shell->JanelaPrincipal() : nullptr);
    return instancia;
}

frmGMCalc* frmGMCalc::Existente() {
    return Instancia();
}

void frmGMCalc::Libera(CampoTransferencia* campo) {
    frmGMCalc* calc = Instancia();
    // Nothing happens when no window exists, when given null, or when the window serves another
    // field, so a field going away cannot hide a calculator opened for a different one.
    if (!calc || !campo || calc->CtTransfer() != campo) return;
    calc->setEnabled(false);
    calc->hide();
    calc->SetCtTransfer(nullptr);
}

QString frmGMCalc::FormatoNumero(int intDigits, int decDigits) {
    // For 5 integer and 2 decimal digits this gives "####0.00"; for 5 and 0, "#####". ShowValue
    // uses the length of this text as the longest value it will show.
    if (decDigits > 0)
        return QString(std::max(0, intDigits - 1), QLatin1Char('#')) + QStringLiteral("0.") +
               QString(decDigits, QLatin1Char('0'));
    return QString(std::max(0, intDigits), QLatin1Char('#'));
}

CampoTransferencia* frmGMCalc::CtTransfer() const {
    // campoVivo_ follows the field's sentinel object, so after that object is destroyed the stale
    // campo_ is never handed out.
    return campoVivo_ ? campo_ : nullptr;
}

void frmGMCalc::SetCtTransfer(CampoTransferencia* campo) {
    campo_ = campo;
    campoVivo_ = campo ? campo->Sentinela() : nullptr;
}

void frmGMCalc::IniciaCalc() {
    // "123,45|####0.00" gives the text "123,45" and the format "####0.00"; without "|" the whole
    // Tag is the text and the format is empty.
    const qsizetype barra = Tag.indexOf(QLatin1Char('|'));
    const QString texto = barra < 0 ? Tag : Tag.left(barra);
    NumberFormat = barra < 0 ? QString() : Tag.mid(barra + 1);
    CurrentValue = ValorNumerico(texto);
    Memory = 0;
    bot[kSeparador]->setText(ctx().g_sep_decimal);
    // The separator key is usable only when the format has decimals; the test looks for "." in the
    // format, whatever separator the display uses.
    bot[kSeparador]->setEnabled(NumberFormat.contains(QLatin1Char('.')));
    InicializaDisplay();
    PendingOp = 0;
    OpJustPressed = false;
    AtualizaEstadoBotoes();
    // The memory keys start disabled, even where AtualizaEstadoBotoes would have enabled M+ and M-
    // for a positive value.
    for (int i : {kMemoriaLe, kMemoriaMenos, kMemoriaMais, kMemoriaLimpa})
        bot[i]->setEnabled(false);
}

void frmGMCalc::InicializaDisplay() {
    ShowValue(CurrentValue);
    DecimalMode = false;
    StartNewNumber = false;
    OpJustPressed = false;
    DecimalPos = 0;
    // A second C in a row (ClearCount reaches 2; any digit resets it to 0) also clears the
    // accumulator, while a single C only clears the display.
    if (ClearCount > 1) {
        Accumulator = 0;
        ClearCount = 0;
    }
}

void frmGMCalc::Exibe() {
    setEnabled(true);
    show();
    raise();
    activateWindow();
    if (bot[kOK]->isEnabled()) bot[kOK]->setFocus();
}

void frmGMCalc::ShowValue(double valor) {
    // Three cases end in the error text: a non-finite value, a GErro from Formata, or a result
    // longer than the format text, such as six characters against "#####".
    if (!std::isfinite(valor)) {
        MostraErro();
        return;
    }
    QString texto;
    try {
        texto = Formata(QVariant(valor), NumberFormat);
    } catch (const GErro&) {
        MostraErro();
        return;
    }
    if (texto.size() > NumberFormat.size()) {
        MostraErro();
        return;
    }
    lab->setText(texto);
    erro_ = false;
}

void frmGMCalc::MostraErro() {
    lab->setText(kErroMascara);
    CurrentValue = 0;
    erro_ = true;
}

double frmGMCalc::ValorDisplay() const {
    return erro_ ? 0 : ValorNumerico(lab->text());
}

void frmGMCalc::LeDisplay() {
    // CurrentValue becomes what the format let through rather than the raw double.
    CurrentValue = ValorDisplay();
}

void frmGMCalc::NovoNumeroSeDevido() {
    // A digit after an error starts afresh instead of editing the error text.
    if ((OpJustPressed || StartNewNumber || erro_) && (!DecimalMode || erro_)) {
        CurrentValue = 0;
        InicializaDisplay();
    }
}

void frmGMCalc::TrataNumeros(int qBotao) {
    // The number is rebuilt from the display text: the integer part loses its leading zeros and
    // gets the digit appended, or in decimal mode one decimal place is overwritten.
    const QChar digito = QChar(u'0' + (qBotao - kDigito0));
    const QString sep = ctx().g_sep_decimal;
    const QString display = lab->text();
    const qsizetype p = display.indexOf(sep);
    QString inteiro = (p < 0 ? display : display.left(p)).trimmed();
    QString decimais = p < 0 ? QString() : display.mid(p + sep.size()).trimmed();
    while (inteiro.startsWith(QLatin1Char('0')))
        inteiro.remove(0, 1);
    if (DecimalMode) {
        // Digits past the last decimal shown overwrite it.
        if (DecimalPos < decimais.size()) ++DecimalPos;
        if (DecimalPos >= 1) decimais[DecimalPos - 1] = digito;
    } else if (display.size() < NumberFormat.size()) {
        inteiro += digito;
    }
    const QString numero = decimais.isEmpty() ? inteiro : inteiro + sep + decimais;
    // The value is shown and read back, so the next digit starts from the formatted text.
    ShowValue(ValorNumerico(numero));
    LeDisplay();
}

bool frmGMCalc::Igual(bool porcento) {
    bool ok = true;
    if (PendingOp != 0) {
        // A is the left operand, D the display and C the current value. With porcento the right
        // operand is C percent of A: 200 + 10% gives 220, 200 × 10% gives 20, and 200 ÷ 10% gives
        // 200 / 0.1 = 2000.
        const double A = Accumulator, D = ValorDisplay(), C = CurrentValue;
        double r = 0;
        switch (PendingOp) {
        case kDivide:
            // A zero divisor shows the error text instead of an infinite result.
            if ((porcento ? C : D) == 0)
                ok = false;
            else
                r = porcento ? A / (C / 100) : A / D;
            break;
        case kSubtrai:
            r = porcento ? A - A * C / 100 : A - D;
            break;
        case kMultiplica:
            r = porcento ? A * C / 100 : A * D;
            break;
        case kSoma:
            r = porcento ? A + A * C / 100 : A + D;
            break;
        default:
            break;
        }
        if (ok)
            ShowValue(r);
        else
            MostraErro();
        LeDisplay();
        // ShowValue may also end in the error, so success is judged from erro_ after display.
        ok = !erro_;
    }
    // Whatever the outcome, the operation state is cleared and the next digit starts a new number.
    DecimalMode = false;
    OpJustPressed = false;
    PendingOp = 0;
    Accumulator = 0;
    StartNewNumber = true;
    return ok;
}

void frmGMCalc::Operador(int op) {
    // A second operator right after the first only replaces it, so + then × computes with ×.
    if (OpJustPressed) {
        PendingOp = op;
        return;
    }
    // A chained result that failed stays on the display; the new operator is not taken.
    if (PendingOp != 0 && !Igual(false)) return;
    PendingOp = op;
    // The left operand is the display, which after a chained Igual holds the intermediate result.
    Accumulator = ValorDisplay();
    ShowValue(CurrentValue);
    LeDisplay();
    DecimalMode = false;
    OpJustPressed = true;
}

void frmGMCalc::Pressiona(int indice) {
    // Bounds and enabled state are checked so keys obey the same rules as clicks; during an error
    // the keys of disabled buttons do nothing.
    if (indice < 0 || indice >= int(bot.size()) || !bot[indice]->isEnabled()) return;
    BotClick(indice);
}

void frmGMCalc::BotClick(int i) {
    if (i == kOK) {
        // In error nothing is handed back, so the field keeps its value.
        if (erro_) return;
        CampoTransferencia* campo = CtTransfer();
        const QString texto = lab->text();
        // Disabling before hiding makes event skip Fecha on any deactivation the hide brings, so
        // the field is not told it lost the focus.
        setEnabled(false);
        hide();
        if (campo) {
            campo->SetFocus();
            campo->SetText(texto);
        }
        return;
    }
    if (i >= kDigito0 && i <= kDigito9) {
        // A digit breaks a run of C presses.
        ClearCount = 0;
        NovoNumeroSeDevido();
        TrataNumeros(i);
    } else {
        switch (i) {
        case kSeparador:
            NovoNumeroSeDevido();
            StartNewNumber = false;
            // Decimal mode with DecimalPos 0 makes the next digit write the first decimal place.
            DecimalMode = true;
            DecimalPos = 0;
            break;
        case kDivide:
        case kMultiplica:
        case kSubtrai:
        case kSoma:
            Operador(i);
            break;
        case kIgual:
            Igual(false);
            break;
        case kPorcento:
            Igual(true);
            break;
        case kSinal:
            CurrentValue = -CurrentValue;
            ShowValue(CurrentValue);
            LeDisplay();
            break;
        case kRaiz:
            // sqrt never sees a negative here, because kRaiz is disabled for one.
            CurrentValue = std::sqrt(CurrentValue);
            ShowValue(CurrentValue);
            LeDisplay();
            DecimalMode = false;
            StartNewNumber = true;
            break;
        case kLimpa:
            ++ClearCount;
            CurrentValue = 0;
            InicializaDisplay();
            break;
        case kMemoriaLe:
            CurrentValue = Memory;
            ShowValue(CurrentValue);
            StartNewNumber = false;
            break;
        case kMemoriaMenos:
        case kMemoriaMais:
            // M+ adds and M- subtracts the displayed value; MR and MC stay disabled while Memory
            // is not positive.
            Memory += (i == kMemoriaMais ? 1 : -1) * ValorDisplay();
            StartNewNumber = true;
            break;
        case kMemoriaLimpa:
            Memory = 0;
            StartNewNumber = true;
            break;
        default:
            break;
        }
    }
    AtualizaEstadoBotoes();
    // After every button the focus goes to OK when enabled, else to the window, so the next key
    // still meets the filter or keyPressEvent.
    if (bot[kOK]->isEnabled())
        bot[kOK]->setFocus();
    else
        setFocus();
}

void frmGMCalc::AtualizaEstadoBotoes() {
    // The square root is offered only for a non-negative value, M+ and M- only for a positive one.
    bot[kRaiz]->setEnabled(!erro_ && CurrentValue >= 0);
    bot[kMemoriaLe]->setEnabled(Memory > 0);
    bot[kMemoriaLimpa]->setEnabled(Memory > 0);
    bot[kMemoriaMais]->setEnabled(!erro_ && CurrentValue > 0);
    bot[kMemoriaMenos]->setEnabled(!erro_ && CurrentValue > 0);
    labMemo->setText(Memory > 0 ? QStringLiteral("M") : QString());
    // Nothing may compute with, or hand back, the error text.
    for (int i : {int(kIgual), int(kPorcento), int(kSinal), int(kDivide), int(kMultiplica), int(kSubtrai),
                  int(kSoma), int(kOK)})
        bot[i]->setEnabled(!erro_);
}

void frmGMCalc::Fecha(bool perdeuAtivacao) {
    // perdeuAtivacao marks a close caused by another window taking activation: the field is
    // dropped before its LostFocus runs. A deliberate close keeps the field and gives it back the
    // focus.
    CampoTransferencia* campo = CtTransfer();
    setEnabled(false);
    hide();
    if (!campo) return;
    if (perdeuAtivacao) {
        SetCtTransfer(nullptr);
        campo->LostFocus();
    } else {
        campo->SetFocus();
    }
}

bool frmGMCalc::TrataTecla(QKeyEvent* evento) {
    const int vk = CodigoVK(evento);
    // Code 27 closes without writing anything back and returns the focus to the field.
    if (vk == 27) {
        Fecha(false);
        return true;
    }
    // Enter finishes the sum: a pending operation is worked out first ("="), then the
    // result goes back to the field (OK). The focus, on OK after every button, plays no part.
    if (vk == 13) {
        if (PendingOp != 0) Pressiona(kIgual);
        Pressiona(kOK);
        return true;
    }
    int indice = -1;
    // Codes 96 to 105 map to the digit indexes by offset: 96 gives kDigito0 (2) and 105 gives
    // kDigito9 (11).
    if (vk >= 96 && vk <= 105)
        indice = kDigito0 + (vk - 96);
    else if (vk == 110)
        indice = kSeparador;
    else if (vk == 187)
        indice = kIgual;
    else if (vk == 67)
        indice = kLimpa;
    else if (vk == 106)
        indice = kMultiplica;
    else if (vk == 107)
        indice = kSoma;
    else if (vk == 109)
        indice = kSubtrai;
    else if (vk == 111)
        indice = kDivide;
    // Unmapped keys return false, so keyPressEvent passes them on to QWidget and the filter leaves
    // them to the button.
    if (indice < 0) return false;
    Pressiona(indice);
    return true;
}

bool frmGMCalc::eventFilter(QObject* objeto, QEvent* evento) {
    // Keys reach the window before its buttons, as with the old key preview.
    if (evento->type() == QEvent::KeyPress && TrataTecla(static_cast<QKeyEvent*>(evento)))
        return true;
    return QWidget::eventFilter(objeto, evento);
}

void frmGMCalc::keyPressEvent(QKeyEvent* evento) {
    if (!TrataTecla(evento)) QWidget::keyPressEvent(evento);
}

bool frmGMCalc::event(QEvent* evento) {
    // Losing activation while in use closes it; a window already closed has nothing to do.
    if (evento->type() == QEvent::WindowDeactivate && isVisible() && isEnabled()) Fecha(true);
    return QWidget::event(evento);
}

void frmGMCalc::paintEvent(QPaintEvent*) {
    // A raised border: white on the top and left edges, black on the bottom and right, each drawn
    // 4 pixels wide.
    QPainter p(this);
    const int w = width(), h = height();
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(QPen(Qt::white, 4));
    p.drawLine(0, 1, w, 1);
    p.drawLine(1, 0, 1, h);
    p.setPen(QPen(Qt::black, 4));
    p.drawLine(0, h - 1, w, h - 1);
    p.drawLine(w - 1, 0, w - 1, h);
}

} // namespace zorv
