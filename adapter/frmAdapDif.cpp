/*
 * The dialog of a run's choices, in one of two modes. In table mode it is a list of old tables; in
 * field mode it is a grid that pairs each new field with its source. The grid has a fixed number
 * of label and line-edit rows, scrolled over vgCamposNovos and vgCamposOrigem, and edits write
 * straight into EstadoRadeva. campoSel_ is the selected field's index and linhaSel_ its visible
 * row, or -1. preenchendo_ keeps programmatic filling from being written back. The highlighted
 * row's edit is narrowed to make room for the ".." button, which opens frmAdapCps.
 */
#include "frmAdapDif.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "Janelas.h"
#include "Twips.h"
#include "frmAdapCps.h"
#include "modRadeva.h"

namespace zorv {

namespace {

// When set, Exibe and botCp_Click call this hook instead of exec.
std::function<void(frmAdapDif&)>& Exibicao() {
    static std::function<void(frmAdapDif&)> f;
    return f;
}
std::function<void(frmAdapCps&)>& ExibicaoCampos() {
    static std::function<void(frmAdapCps&)> f;
    return f;
}

// Measures of the grid, in twips.
constexpr int kLargGrade = 6345;
constexpr int kAltGrade = 4395;
constexpr int kLargOrigem = 3000;
constexpr int kLargBarra = 255;
constexpr int kAltLinha = 255;
constexpr int kBotaoCp = 255;

// Converts a rectangle in twips to pixels.
QRect Tw(int x, int y, int l, int a) {
    return RetanguloEmPixels(QRect(x, y, l, a));
}

// Swaps the label between the highlight colours and the normal base and text colours.
void Cores(QLabel* l, bool destaque) {
    QPalette p = l->palette();
    p.setColor(QPalette::Window, l->palette().color(destaque ? QPalette::Highlight : QPalette::Base));
    p.setColor(QPalette::WindowText,
               l->palette().color(destaque ? QPalette::HighlightedText : QPalette::Text));
    l->setPalette(p);
}

} // namespace

frmAdapDif::frmAdapDif(EstadoRadeva& estado, QWidget* parent) : QDialog(parent), estado_(estado) {
    setObjectName(QStringLiteral("frmAdapDif"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setFixedSize(PixelsX(6510), PixelsY(5805));

    labMsg = new QLabel(this);
    labMsg->setObjectName(QStringLiteral("labMsg"));
    labMsg->setAlignment(Qt::AlignCenter);
    labMsg->setWordWrap(true);
    labMsg->setGeometry(Tw(120, 60, 6285, 615));

    lstTabelas = new QListWidget(this);
    lstTabelas->setGeometry(Tw(60, 720, 6315, 4350));
    lstTabelas->hide();

    picCp = new QFrame(this);
    picCp->setGeometry(Tw(60, 720, kLargGrade, kAltGrade));
    picCp->setFrameShape(QFrame::Box);
    QFont negrito = picCp->font();
    negrito.setBold(true);
    picCp->setFont(negrito);
    picCp->hide();

    botCp = new QToolButton(picCp);
    botCp->setText(QStringLiteral(".."));
    botCp->setFocusPolicy(Qt::NoFocus);
    botCp->hide();

    const auto botao = [this](const QString& texto, int x, bool ativo) {
        auto* b = new QPushButton(texto, this);
        b->setGeometry(Tw(x, 5280, 975, 315));
        b->setEnabled(ativo);
        b->setAutoDefault(false);
        return b;
    };
    botLimpa = botao(QStringLiteral("&Limpa"), 420, false);
    botCancela = botao(QStringLiteral("&Cancela  "), 1500, true);
    BotCria = botao(QStringLiteral("Cria &Nova"), 3660, true);
    botOk = botao(QStringLiteral("&Prossegue"), 4740, false);

    connect(botLimpa, &QPushButton::clicked, this, [this] { botLimpa_Click(); });
    connect(botCancela, &QPushButton::clicked, this, [this] { botCancela_Click(); });
    connect(BotCria, &QPushButton::clicked, this, [this] { BotCria_Click(); });
    connect(botOk, &QPushButton::clicked, this, [this] { botOk_Click(); });
    connect(botCp, &QToolButton::clicked, this, [this] { botCp_Click(); });
    connect(lstTabelas, &QListWidget::itemClicked, this, [this] { botOk->setEnabled(true); });
    connect(lstTabelas, &QListWidget::itemActivated, this, [this] { botOk->setEnabled(true); });

    ConstroiGrade();
}

frmAdapDif::~frmAdapDif() = default;

void frmAdapDif::DefineExibicao(std::function<void(frmAdapDif&)> exibe) {
    Exibicao() = std::move(exibe);
}
void frmAdapDif::DefineExibicaoCampos(std::function<void(frmAdapCps&)> exibe) {
    ExibicaoCampos() = std::move(exibe);
}

void frmAdapDif::ConstroiGrade() {
    preenchendo_ = true;
    picCp->setAutoFillBackground(true);
    QPalette p = picCp->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    picCp->setPalette(p);
    // One pixel expressed in twips, used as the thickness of every grid line.
    const int linha = TwipsPorPixelY();
    scrCp = new QScrollBar(Qt::Vertical, picCp);
    scrCp->setGeometry(Tw(kLargGrade - kLargBarra - 60, 0, kLargBarra, kAltGrade - 60));

    // Example at 15 twips per pixel: 6345 − 3000 − 255 − 15 − 45 = 3030 twips for the field-name
    // column.
    const int largDestino = kLargGrade - kLargOrigem - kLargBarra - linha - 45;
    for (int k = 0; k < 2; ++k) {
        labTitCp[k] =
            new QLabel(k == 0 ? QStringLiteral("Tabela atual") : QStringLiteral("Tabela anterior"), picCp);
        labTitCp[k]->setAutoFillBackground(true);
        QPalette t = labTitCp[k]->palette();
        t.setColor(QPalette::Window, t.color(QPalette::Highlight));
        t.setColor(QPalette::WindowText, t.color(QPalette::HighlightedText));
        labTitCp[k]->setPalette(t);
    }
    labTitCp[0]->setGeometry(Tw(-15, -15, largDestino, kAltLinha));
    const int xSeparador = -15 + largDestino;
    auto* coluna = new QFrame(picCp);
    coluna->setFrameShape(QFrame::VLine);
    coluna->setGeometry(Tw(xSeparador, 0, linha, kAltGrade));
    linCp.append(coluna);
    const int yTitulo = -15 + kAltLinha;
    auto* sob = new QFrame(picCp);
    sob->setFrameShape(QFrame::HLine);
    sob->setGeometry(Tw(0, yTitulo, kLargGrade - kLargBarra, linha));
    linCp.append(sob);
    const int xOrigem = xSeparador + linha;
    labTitCp[1]->setGeometry(Tw(xOrigem, -15, kLargOrigem, kAltLinha));

    // As many rows as the grid shows whole, under the heading.
    const int linhas = (kAltGrade - yTitulo - linha) / (kAltLinha + linha);
    int topo = yTitulo + linha;
    for (int i = 0; i < linhas; ++i) {
        auto* rotulo = new QLabel(picCp);
        rotulo->setAutoFillBackground(true);
        rotulo->setGeometry(Tw(-15, topo, largDestino, kAltLinha));
        Cores(rotulo, false);
        rotulo->installEventFilter(this);
        labCpDestino.append(rotulo);
        auto* texto = new QLineEdit(picCp);
        texto->setFrame(false);
        texto->setGeometry(Tw(xOrigem, topo, kLargOrigem, kAltLinha));
        texto->installEventFilter(this);
        connect(texto, &QLineEdit::textChanged, this, [this, i] { txtCpOrigem_Change(i); });
        txtCpOrigem.append(texto);
        auto* separador = new QFrame(picCp);
        separador->setFrameShape(QFrame::HLine);
        separador->setGeometry(Tw(0, topo + kAltLinha, kLargGrade - kLargBarra, linha));
        linCp.append(separador);
        topo += kAltLinha + linha;
    }
    // A page scrolls one row less than is shown, so one row stays in view.
    scrCp->setPageStep(linhas - 1);
    scrCp->setSingleStep(1);
    connect(scrCp, &QScrollBar::valueChanged, this, [this] {
        if (!preenchendo_) PreencheGrade();
    });
    campoSel_ = -1;
    linhaSel_ = -1;
    preenchendo_ = false;
}

// With no fields, vgMaxCampo is -1: the range becomes 0..0 and the grid is disabled. preenchendo_
// is set around setValue so valueChanged does not fill the grid before the selection is reset.
void frmAdapDif::Iniciaform(int vgOq) {
    modo_ = vgOq;
    picCp->setVisible(modo_ == MODO_CAMPOS);
    lstTabelas->setVisible(modo_ == MODO_TABELA);
    if (modo_ == MODO_CAMPOS) {
        setWindowTitle(QStringLiteral("CAMPOS a adaptar"));
        botOk->setEnabled(true);
        TiraDestaque();
        const bool temCampos = estado_.vgMaxCampo >= 0;
        picCp->setEnabled(temCampos);
        scrCp->setEnabled(temCampos);
        preenchendo_ = true;
        scrCp->setRange(0, std::max<int>(0, estado_.vgMaxCampo));
        scrCp->setValue(0);
        preenchendo_ = false;
        campoSel_ = -1;
        PreencheGrade();
    } else {
        setWindowTitle(QStringLiteral("TABELA a adaptar"));
        lstTabelas->setCurrentRow(-1);
        lstTabelas->clearSelection();
        // In table mode Prossegue stays disabled until an item is clicked or activated.
        botOk->setEnabled(false);
    }
    CentralizaForm(this);
}

void frmAdapDif::Exibe() {
    if (Exibicao())
        Exibicao()(*this);
    else
        exec();
}

// Row i shows field scrollbar value + i. Rows past vgMaxCampo are cleared and disabled. The flag
// is saved and restored, not simply reset, so a caller that set it keeps it.
void frmAdapDif::PreencheGrade() {
    const bool antes = preenchendo_;
    preenchendo_ = true;
    const int topo = scrCp->value();
    for (int i = 0; i < Linhas(); ++i) {
        const int k = topo + i;
        if (k > estado_.vgMaxCampo) {
            labCpDestino[i]->clear();
            txtCpOrigem[i]->clear();
            labCpDestino[i]->setEnabled(false);
            txtCpOrigem[i]->setEnabled(false);
        } else {
            labCpDestino[i]->setText(QLatin1Char(' ') + estado_.vgCamposNovos.at(k));
            txtCpOrigem[i]->setText(estado_.vgCamposOrigem.at(k));
            labCpDestino[i]->setEnabled(true);
            txtCpOrigem[i]->setEnabled(true);
        }
    }
    // Example: campoSel_ 20 with the top at 15 sits in row 5. After a scroll to 18 it moves to row
    // 2, so the highlight moves too.
    if (linhaSel_ != campoSel_ - topo) {
        TiraDestaque();
        if (campoSel_ >= 0) Destaca();
    }
    preenchendo_ = antes;
}

void frmAdapDif::Destaca() {
    botLimpa->setEnabled(true);
    const int r = campoSel_ - scrCp->value();
    // When the field is scrolled out of view, nothing is narrowed and linhaSel_ stays -1.
    if (r < 0 || r >= Linhas()) {
        linhaSel_ = -1;
        return;
    }
    linhaSel_ = r;
    Cores(labCpDestino[r], true);
    QLineEdit* t = txtCpOrigem[r];
    const int larg = PixelsX(kBotaoCp);
    t->resize(t->width() - larg, t->height());
    botCp->setGeometry(t->x() + t->width(), t->y(), larg, t->height());
    botCp->show();
    botCp->raise();
    t->setFocus();
}

void frmAdapDif::TiraDestaque() {
    // The width is given back only when a row was narrowed. linhaSel_ always ends at -1.
    if (linhaSel_ >= 0 && campoSel_ >= 0) {
        QLineEdit* t = txtCpOrigem[linhaSel_];
        t->resize(t->width() + PixelsX(kBotaoCp), t->height());
        Cores(labCpDestino[linhaSel_], false);
        botCp->lower();
        botCp->hide();
    }
    linhaSel_ = -1;
}

void frmAdapDif::labCpDestino_Click(int i) {
    // An empty label marks a row past the last field.
    if (labCpDestino[i]->text().isEmpty()) return;
    TiraDestaque();
    campoSel_ = i + scrCp->value();
    Destaca();
}

void frmAdapDif::txtCpOrigem_Change(int i) {
    // Skipped while the grid is being filled, so loaded text is not written back as if typed.
    if (preenchendo_) return;
    const int k = i + scrCp->value();
    if (k < 0 || k > estado_.vgMaxCampo) return;
    estado_.vgCamposOrigem[k] = txtCpOrigem[i]->text();
}

void frmAdapDif::botCp_Click() {
    // Modal and on the stack; it is gone when this returns.
    frmAdapCps campos(*this);
    if (ExibicaoCampos())
        ExibicaoCampos()(campos);
    else
        campos.exec();
}

void frmAdapDif::CampoEscolhido(const QString& nome) {
    if (campoSel_ < 0 || campoSel_ > estado_.vgMaxCampo) return;
    // setText also fires txtCpOrigem_Change, which writes the same name. The write below covers a
    // field that is scrolled out of view.
    if (linhaSel_ >= 0) txtCpOrigem[linhaSel_]->setText(nome);
    estado_.vgCamposOrigem[campoSel_] = nome;
}

void frmAdapDif::botLimpa_Click() {
    if (linhaSel_ < 0) return;
    // Clearing fires textChanged, which empties the field's source in the state.
    txtCpOrigem[linhaSel_]->clear();
}

void frmAdapDif::botOk_Click() {
    // Table mode needs a current item. Field mode accepts with the mappings already stored.
    if (modo_ == MODO_TABELA) {
        QListWidgetItem* item = lstTabelas->currentItem();
        if (!item) return;
        estado_.vgTabelaOrigem = item->text();
    }
    accept();
}

void frmAdapDif::BotCria_Click() {
    // An empty source: the caller creates the table without copying rows.
    estado_.vgTabelaOrigem.clear();
    accept();
}

void frmAdapDif::botCancela_Click() {
    estado_.vgEstado = ESTADO_CANCELADO;
    reject();
}

bool frmAdapDif::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonPress) {
        // indexOf compares pointers only, so an object that is not a row label gives -1. A press
        // on a row label is consumed.
        const int i = labCpDestino.indexOf(static_cast<QLabel*>(objeto));
        if (i >= 0) {
            labCpDestino_Click(i);
            return true;
        }
    }
    if (evento->type() == QEvent::FocusIn && !preenchendo_) {
        const int i = txtCpOrigem.indexOf(static_cast<QLineEdit*>(objeto));
        // Focus entering a source edit selects its field unless that field is already selected.
        // The focus event itself is not consumed.
        if (i >= 0 && i + scrCp->value() != campoSel_) labCpDestino_Click(i);
    }
    return false;
}

void frmAdapDif::keyPressEvent(QKeyEvent* evento) {
    // No control box: Esc does not close the dialog behind the run's back.
    if (evento->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(evento);
}

} // namespace zorv
