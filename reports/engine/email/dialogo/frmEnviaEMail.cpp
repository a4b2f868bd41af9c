/*
 * Provides a dialog that takes a report's e-mail settings and sends the report's exported files,
 * either through MAPIClass or through an SMTP server driven by clsEnviaEMail. Abre hides the
 * report window and its document frame and opens the dialog over a visible owner; closeEvent shows
 * them again. Settings are read from the program's ini file when the dialog is built and written
 * back when it closes. Recipient editing follows vgSituacao: 1 shows the list, 2 adds a line, 3
 * edits the current line. vgPriVez stops code-made text changes from starting an edit.
 */
#include "frmEnviaEMail.h"
#include "ReportForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "AtalhosFechamento.h"
#include "CaixaMensagem.h"
#include "Contexto.h"
#include "Ini.h"
#include "Janelas.h"
#include "MAPIClass.h"
#include "Recursos.h"
#include "RecursosFigura.h"
#include "ServicosShell.h"
#include "clsEnviaEMail.h"

namespace zorv {

namespace {

// Ini section that holds every key read and written here.
const QString kSecao = QStringLiteral("E-Mail");
// Separates name, address and kind inside each stored recipient value.
const QChar kSeparador = QChar(216);

QString Texto(int id) { return CarregaResString(id); }

void Dica(QWidget* w, int id) { w->setToolTip(Texto(id)); }

// A button's normal and disabled pictures.
void Figuras(QPushButton* b, int normal, int desabilitado = -1) {
    // With no disabled picture, the disabled look is left to QIcon's own greyed version of the
    // normal one.
    QIcon icone(CarregaResPicture(normal));
    if (desabilitado > 0) icone.addPixmap(CarregaResPicture(desabilitado), QIcon::Disabled);
    b->setIcon(icone);
}

// The frame of a report window that is one of the main window's documents.
QWidget* MolduraDoRelatorio(QWidget* relatorio) {
    // Only a parent that is a QMdiSubWindow counts, so a report in its own window yields null, and
    // callers then hide or show no frame.
    QWidget* moldura = relatorio ? relatorio->parentWidget() : nullptr;
    return moldura && moldura->inherits("QMdiSubWindow") ? moldura : nullptr;
}

// The window the dialog stands over: the report's own window, or, while the report is hidden in
// it, the window that holds it (the main window for one of its documents).
QWidget* DonoDoDialogo(QWidget* relatorio) {
    // Climbs from the report's top-level window through each parent's window and takes the first
    // visible one; with no report, or nothing visible, it uses the shell's main window.
    for (QWidget* w = relatorio ? relatorio->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w->isVisible()) return w;
    return ctx().shell ? ctx().shell->JanelaPrincipal() : nullptr;
}

// Puts the window's centre on its owner's, moved as little as keeps it whole on the owner's
// screen. Before it is shown its frame is taken as wide as the owner's.
void CentraSobre(QWidget& janela, const QWidget& dono) {
    // Before showing, the owner's frame size minus its client size gives the title bar and borders
    // to add to the dialog's own size.
    const QSize moldura = janela.isVisible() ? janela.frameGeometry().size()
                                             : janela.size() + dono.frameGeometry().size() - dono.size();
    QRect r(QPoint(0, 0), moldura);
    r.moveCenter(dono.frameGeometry().center());
    if (const QScreen* tela = dono.screen()) {
        const QRect livre = tela->availableGeometry();
        // std::max keeps clamp's upper bound at least its lower one. Example: a screen spanning x
        // 0 to 1919 and a window 800 wide, centred at 1800, has left 1400; the bound is 1920 - 800
        // = 1120, so it moves to 1120. A window wider than the screen sticks to its left edge.
        r.moveLeft(std::clamp(r.left(), livre.left(), std::max(livre.left(), livre.right() + 1 - r.width())));
        r.moveTop(std::clamp(r.top(), livre.top(), std::max(livre.top(), livre.bottom() + 1 - r.height())));
    }
    janela.move(r.topLeft());
}

} // namespace

// A dialog of its owner, which the window manager keeps it in front of until it closes.
frmEnviaEMail::frmEnviaEMail(ReportWindow* frmRel, QWidget* pai) : QWidget(pai, Qt::Dialog), frmRel_(frmRel) {
    setObjectName(QStringLiteral("frmEnviaEMail"));
    // The dialog deletes itself when it closes, so no pointer to it outlives the close.
    setAttribute(Qt::WA_DeleteOnClose);
    CriaControles();
    // Esc and Ctrl+F4 close it, as they close the program's other windows (not while it sends).
    new AtalhosFechamento(this);
    // Push buttons outside a dialog class take no Enter and show no mark for a keyboard the
    // program hands them (after a message): as auto-default buttons, the one with the keyboard
    // is marked and Enter presses it, as Space does.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(true);
    // vgSituacao becomes 1 (showing the list) only after the settings are in. AjustaControles then
    // enables the buttons and the SMTP-only widgets to match the format that was read.
    LeConfiguracao();
    vgSituacao = 1;
    AjustaControles();
}

frmEnviaEMail::~frmEnviaEMail() = default;

frmEnviaEMail* frmEnviaEMail::Abre(ReportWindow* frmRel) {
    // A null report gives no window, so no frame is hidden and the owner falls back to the main
    // window.
    QWidget* relatorio = frmRel ? frmRel->JanelaRelatorio() : nullptr;
    // The report window hid itself; inside the main window its frame goes too, rather than
    // stand there empty until the dialog closes.
    if (QWidget* moldura = MolduraDoRelatorio(relatorio)) moldura->hide();
    // It stays in front of its owner and opens centred over it.
    QWidget* dono = DonoDoDialogo(relatorio);
    auto* f = new frmEnviaEMail(frmRel, dono);
    // The final size is needed first, since CentraSobre centres by size.
    f->adjustSize();
    if (dono)
        CentraSobre(*f, *dono);
    else
        CentralizaForm(f);
    f->show();
    return f;
}

void frmEnviaEMail::Registra() {
    // Routes ReportForm's e-mail hook to Abre, so report code opens this dialog without knowing
    // it; the returned pointer is dropped.
    ReportForm::AbreEnvioEmail = [](ReportWindow* janela) { Abre(janela); };
}

// Makes the message a single ini line. CR LF becomes one LF first, so the pair gives one "\n"; any
// lone CR or LF also becomes "\n". Backslashes are doubled so typed text such as "a\nb" is not
// read back as a line break.
QString frmEnviaEMail::EscapaMensagem(const QString& texto) {
    QString s;
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (QChar c : t) {
        if (c == QLatin1Char('\\')) s += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) s += QLatin1String("\\n");
        else s += c;
    }
    return s;
}

// Undoes EscapaMensagem: "\n" gives a line break and "\\" gives one backslash. Any other
// backslash, including one at the very end, is copied as it stands. Example: the stored a\\n,
// "\n", x reads back as a\n, a line break, x.
QString frmEnviaEMail::DesescapaMensagem(const QString& valor) {
    QString s;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        if (valor[i] == QLatin1Char('\\') && i + 1 < valor.size()) {
            const QChar c = valor[i + 1];
            if (c == QLatin1Char('n')) {
                s += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (c == QLatin1Char('\\')) {
                s += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        s += valor[i];
    }
    return s;
}

// Stacks five group boxes: format, sender, recipients, message and progress. Captions and tooltips
// are resource strings.
void frmEnviaEMail::CriaControles() {
    setWindowTitle(Texto(9240));
    auto* raiz = new QVBoxLayout(this);

    fraFormato = new QGroupBox(Texto(9245), this);
    auto* lf = new QGridLayout(fraFormato);
    // Button 0 selects MAPI sending and button 1 selects SMTP. toggled fires for the button turned
    // off as well as the one turned on, so reacting only to "on" adjusts once per change.
    for (int i = 0; i < 2; ++i) {
        optFormato[i] = new QRadioButton(Texto(9246 + i), fraFormato);
        Dica(optFormato[i], 9267 + i);
        lf->addWidget(optFormato[i], i, 0, 1, 2);
        connect(optFormato[i], &QRadioButton::toggled, this, [this](bool ligado) {
            if (ligado) AjustaControles();
        });
    }
    labSmtp = new QLabel(Texto(9248), fraFormato);
    txtSmtp = new QLineEdit(fraFormato);
    txtSmtp->setMaxLength(50);
    Dica(txtSmtp, 9269);
    lf->addWidget(labSmtp, 2, 0);
    lf->addWidget(txtSmtp, 2, 1);
    raiz->addWidget(fraFormato);

    fraRem = new QGroupBox(Texto(9253), this);
    auto* lr = new QGridLayout(fraRem);
    const int rotulos[4] = {9250, 9251, 9280, 9281};
    for (int i = 0; i < 4; ++i) {
        labFrom[i] = new QLabel(Texto(rotulos[i]), fraRem);
        txtFrom[i] = new QLineEdit(fraRem);
        txtFrom[i]->setMaxLength(50);
        // Tooltip ids are 9270 and 9271 for the name and address, and 9278 and 9279 for the user
        // name and password.
        Dica(txtFrom[i], i < 2 ? 9270 + i : 9278 + i - 2);
        // Name and address take rows 0 and 1, each box spanning three columns. User name and
        // password share row 3: label and box in columns 0 and 1, then in columns 2 and 3. chkAut
        // sits on row 2 between them.
        lr->addWidget(labFrom[i], i < 2 ? i : 3, i < 2 ? 0 : (i - 2) * 2);
        lr->addWidget(txtFrom[i], i < 2 ? i : 3, i < 2 ? 1 : (i - 2) * 2 + 1, 1, i < 2 ? 3 : 1);
    }
    txtFrom[3]->setEchoMode(QLineEdit::Password);
    chkAut = new QCheckBox(Texto(9282), fraRem);
    lr->addWidget(chkAut, 2, 0, 1, 4);
    connect(chkAut, &QCheckBox::clicked, this, [this] { chkAut_Click(); });
    raiz->addWidget(fraRem);

    fraDest = new QGroupBox(Texto(9249), this);
    auto* ld = new QGridLayout(fraDest);
    // Same text ids as the list's column headers below.
    for (int i = 0; i < 3; ++i) labTo[i] = new QLabel(Texto(9250 + i), fraDest);
    for (int i = 0; i < 2; ++i) {
        txtTo[i] = new QLineEdit(fraDest);
        txtTo[i]->setMaxLength(50);
        Dica(txtTo[i], 9272 + i);
        // textChanged also fires on setText from code, so IniciaEdicao relies on vgPriVez. The
        // combo uses activated, which fires only on a user's choice.
        connect(txtTo[i], &QLineEdit::textChanged, this, [this] { IniciaEdicao(); });
    }
    cboTipoDest = new QComboBox(fraDest);
    // Index 0, 1 and 2 is the kind stored with each line; EnviaPorSmtp sends these as To, Cc and
    // Bcc.
    cboTipoDest->addItems({Texto(9218), Texto(9220), Texto(9222)});
    Dica(cboTipoDest, 9274);
    connect(cboTipoDest, &QComboBox::activated, this, [this] { IniciaEdicao(); });
    for (int i = 0; i < 3; ++i) ld->addWidget(labTo[i], 0, i);
    ld->addWidget(txtTo[0], 1, 0);
    ld->addWidget(txtTo[1], 1, 1);
    ld->addWidget(cboTipoDest, 1, 2);
    auto* botoes = new QHBoxLayout;
    botInclui = new QPushButton(fraDest);
    botExclui = new QPushButton(fraDest);
    botSalva = new QPushButton(fraDest);
    botCancela = new QPushButton(fraDest);
    Figuras(botSalva, 659, 660);
    Figuras(botCancela, 661, 662);
    Figuras(botInclui, 655, 656);
    Figuras(botExclui, 657, 658);
    Dica(botSalva, 9260);
    Dica(botCancela, 9261);
    Dica(botInclui, 9262);
    Dica(botExclui, 9263);
    for (auto* b : {botInclui, botExclui, botSalva, botCancela}) botoes->addWidget(b);
    ld->addLayout(botoes, 1, 3);
    connect(botInclui, &QPushButton::clicked, this, [this] { botInclui_Click(); });
    connect(botExclui, &QPushButton::clicked, this, [this] { botExclui_Click(); });
    connect(botSalva, &QPushButton::clicked, this, [this] { botSalva_Click(); });
    connect(botCancela, &QPushButton::clicked, this, [this] { botCancela_Click(); });
    lstDest = new QTreeWidget(fraDest);
    lstDest->setRootIsDecorated(false);
    lstDest->setHeaderLabels({Texto(9250), Texto(9251), Texto(9252)});
    Dica(lstDest, 9275);
    ld->addWidget(lstDest, 2, 0, 1, 4);
    connect(lstDest, &QTreeWidget::currentItemChanged, this, [this] {
        // In add or edit mode the list is disabled, so only viewing copies the chosen line into
        // the boxes.
        if (vgSituacao == 1) MostraSelecionado();
        AjustaControles();
    });
    raiz->addWidget(fraDest);

    fraEMail = new QGroupBox(this);
    auto* le = new QGridLayout(fraEMail);
    txtAssunto = new QLineEdit(fraEMail);
    txtAssunto->setMaxLength(60);
    Dica(txtAssunto, 9276);
    txtMensagem = new QPlainTextEdit(fraEMail);
    txtMensagem->setTabChangesFocus(true); // Tab moves on, as from every box
    Dica(txtMensagem, 9277);
    connect(txtMensagem, &QPlainTextEdit::textChanged, this, [this] {
        // A short message: at most 100 characters.
        if (txtMensagem->toPlainText().size() > 100) {
            QString t = txtMensagem->toPlainText().left(100);
            // setPlainText fires textChanged again, but the text now fits, so it does not repeat.
            // It also puts the cursor at the start, hence the move to the end.
            txtMensagem->setPlainText(t);
            txtMensagem->moveCursor(QTextCursor::End);
        }
    });
    le->addWidget(new QLabel(Texto(9244), fraEMail), 0, 0);
    le->addWidget(txtAssunto, 0, 1);
    le->addWidget(new QLabel(Texto(9243), fraEMail), 1, 0);
    le->addWidget(txtMensagem, 1, 1);
    botEnviaEMail = new QPushButton(fraEMail);
    Figuras(botEnviaEMail, 663);
    Dica(botEnviaEMail, 9266);
    le->addWidget(botEnviaEMail, 2, 1, Qt::AlignRight);
    connect(botEnviaEMail, &QPushButton::clicked, this, [this] { botEnviaEMail_Click(); });
    raiz->addWidget(fraEMail);

    fraProgresso = new QGroupBox(Texto(9241), this);
    auto* lp = new QGridLayout(fraProgresso);
    labEnvia = new QLabel(Texto(9242), fraProgresso);
    lstProgresso = new QListWidget(fraProgresso);
    pbgEnvia = new QProgressBar(fraProgresso);
    // Matches the percentage that clsEnviaEMail::Progress reports.
    pbgEnvia->setRange(0, 100);
    pbgEnvia->setTextVisible(false);
    labEnviaProg = new QLabel(fraProgresso);
    botConcluido = new QPushButton(Texto(9224), fraProgresso);
    botAborta = new QPushButton(Texto(9226), fraProgresso);
    Figuras(botConcluido, 664, 665);
    Figuras(botAborta, 666, 667);
    Dica(botConcluido, 9264);
    Dica(botAborta, 9265);
    lp->addWidget(labEnvia, 0, 0, 1, 3);
    lp->addWidget(lstProgresso, 1, 0, 1, 3);
    lp->addWidget(pbgEnvia, 2, 0, 1, 2);
    lp->addWidget(labEnviaProg, 2, 2);
    lp->addWidget(botAborta, 3, 1);
    lp->addWidget(botConcluido, 3, 2);
    // Closing runs closeEvent, which saves the settings and brings the report back.
    connect(botConcluido, &QPushButton::clicked, this, &QWidget::close);
    connect(botAborta, &QPushButton::clicked, this, [this] { botAborta_Click(); });
    raiz->addWidget(fraProgresso);
    // Stays hidden until EnviaEMailRelatorio swaps it in for the other frames.
    fraProgresso->hide();

    // Tight enough to fit an 800 x 600 screen under a window manager's title bar.
    raiz->setContentsMargins(9, 4, 9, 4);
    raiz->setSpacing(2);
    for (QGridLayout* grade : {lf, lr, ld, le, lp}) {
        const QMargins m = grade->contentsMargins();
        // Keeps each box's side margins and shrinks only the top and bottom.
        grade->setContentsMargins(m.left(), 2, m.right(), 4);
        grade->setVerticalSpacing(3);
    }

    // Authentication starts unchecked and is not read from the ini, so its fields start disabled;
    // chkAut_Click enables them.
    labFrom[2]->setEnabled(false);
    labFrom[3]->setEnabled(false);
    txtFrom[2]->setEnabled(false);
    txtFrom[3]->setEnabled(false);
}

void frmEnviaEMail::LeConfiguracao() {
    const QString ini = ctx().g_ini;
    auto le = [&](const QString& chave) { return LeIni(kSecao, chave, ini); };
    const QString formato = le(QStringLiteral("Formato")).trimmed();
    // "0" or a missing key checks the first button and "1" the second. Any other value checks
    // neither, which AjustaControles treats as not SMTP.
    if (formato == QLatin1String("0") || formato.isEmpty()) optFormato[0]->setChecked(true);
    else if (formato == QLatin1String("1")) optFormato[1]->setChecked(true);
    txtSmtp->setText(le(QStringLiteral("Servidor SMTP")));
    txtFrom[0]->setText(le(QStringLiteral("Nome remetente")));
    txtFrom[1]->setText(le(QStringLiteral("E-Mail remetente")));
    // Held true while the boxes are filled, so none of the loading counts as an edit.
    vgPriVez = true;
    bool falhou = false;
    const int n = LeIniInteiro(kSecao, QStringLiteral("Número destinatários"), 0, ini).toInt();
    for (int i = 1; i <= n; ++i) {
        const QString valor = le(QStringLiteral("Destinatário %1").arg(i));
        // The kind after the last separator, the address before it: a name may hold the
        // separator itself.
        const qsizetype ultimo = valor.lastIndexOf(kSeparador);
        const qsizetype penultimo = ultimo > 0 ? valor.lastIndexOf(kSeparador, ultimo - 1) : -1;
        bool ok = false;
        const int tipo = ultimo >= 0 ? valor.mid(ultimo + 1).trimmed().toInt(&ok) : -1;
        // Fewer than two separators, or a kind that is not a whole number from 0 to 2, ends the
        // loading; later entries are not read.
        if (penultimo < 0 || !ok || tipo < 0 || tipo > 2) {
            falhou = true;
            break;
        }
        auto* linha = new QTreeWidgetItem(lstDest, {valor.left(penultimo), valor.mid(penultimo + 1, ultimo - penultimo - 1),
                                                    cboTipoDest->itemText(tipo)});
        linha->setData(0, Qt::UserRole, tipo);
    }
    txtAssunto->setText(le(QStringLiteral("Assunto")));
    txtMensagem->setPlainText(DesescapaMensagem(le(QStringLiteral("Mensagem"))));
    if (falhou) {
        // After a bad entry the last line that did load is removed too. Example: entries 1 and 2
        // good and 3 bad leave only entry 1.
        if (lstDest->topLevelItemCount() > 0) delete lstDest->takeTopLevelItem(lstDest->topLevelItemCount() - 1);
    }
    if (lstDest->topLevelItemCount() > 0) {
        lstDest->setCurrentItem(lstDest->topLevelItem(0));
        // Called directly because vgSituacao may not be 1 yet, and the selection handler fills the
        // boxes only when it is.
        MostraSelecionado();
    }
    vgPriVez = false;
}

void frmEnviaEMail::GravaConfiguracao() {
    const QString ini = ctx().g_ini;
    auto grava = [&](const QString& chave, const std::optional<QString>& valor) { GravaIni(kSecao, chave, valor, ini); };
    // With neither button checked, format 1 is written.
    grava(QStringLiteral("Formato"), QString::number(optFormato[0]->isChecked() ? 0 : 1));
    grava(QStringLiteral("Servidor SMTP"), txtSmtp->text());
    grava(QStringLiteral("Nome remetente"), txtFrom[0]->text());
    grava(QStringLiteral("E-Mail remetente"), txtFrom[1]->text());
    const int antes = LeIniInteiro(kSecao, QStringLiteral("Número destinatários"), 0, ini).toInt();
    const int linhas = lstDest->topLevelItemCount();
    // Entries beyond the new count are written with no value. Example: 5 saved before and 3 now
    // leaves entries 4 and 5 without values.
    for (int i = linhas + 1; i <= antes; ++i) grava(QStringLiteral("Destinatário %1").arg(i), std::nullopt);
    grava(QStringLiteral("Número destinatários"), QString::number(linhas));
    for (int i = 0; i < linhas; ++i) {
        const QTreeWidgetItem* l = lstDest->topLevelItem(i);
        // Same name, separator, address, separator, kind layout that LeConfiguracao parses.
        grava(QStringLiteral("Destinatário %1").arg(i + 1),
              l->text(0) + kSeparador + l->text(1) + kSeparador + QString::number(TipoLinha(i)));
    }
    grava(QStringLiteral("Assunto"), txtAssunto->text());
    grava(QStringLiteral("Mensagem"), EscapaMensagem(txtMensagem->toPlainText()));
}

// The kind lives in column 0's user data; the row must exist.
int frmEnviaEMail::TipoLinha(int linha) const { return lstDest->topLevelItem(linha)->data(0, Qt::UserRole).toInt(); }

void frmEnviaEMail::AjustaControles() {
    const bool vendo = vgSituacao == 1;
    // Viewing enables adding, the list and deleting; adding or editing enables only Save and
    // Cancel.
    botSalva->setEnabled(!vendo);
    botCancela->setEnabled(!vendo);
    botInclui->setEnabled(vendo);
    lstDest->setEnabled(vendo);
    botExclui->setEnabled(vendo && lstDest->topLevelItemCount() > 0 && lstDest->currentItem());
    const bool smtp = optFormato[1]->isChecked();
    // In MAPI mode the SMTP server, the sender frame and the progress text are disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{labSmtp, txtSmtp, labEnvia, lstProgresso, labEnviaProg, fraRem,
                                                      labFrom[0], labFrom[1], txtFrom[0], txtFrom[1]})
        w->setEnabled(smtp);
}

void frmEnviaEMail::MostraSelecionado() {
    const QTreeWidgetItem* l = lstDest->currentItem();
    if (!l) return;
    const bool antes = vgPriVez;
    // The previous value is restored rather than set false, because LeConfiguracao calls this with
    // it already true.
    vgPriVez = true;
    txtTo[0]->setText(l->text(0));
    txtTo[1]->setText(l->text(1));
    cboTipoDest->setCurrentIndex(l->data(0, Qt::UserRole).toInt());
    vgPriVez = antes;
}

void frmEnviaEMail::IniciaEdicao() {
    if (vgPriVez || vgSituacao != 1) return;
    // The first user change while viewing picks the mode. With no lines it adds (2); otherwise it
    // edits the current line (3), which Save then overwrites.
    vgSituacao = lstDest->topLevelItemCount() == 0 ? 2 : 3;
    AjustaControles();
}

void frmEnviaEMail::botInclui_Click() {
    vgSituacao = 2;
    vgPriVez = true;
    txtTo[0]->clear();
    txtTo[1]->clear();
    // Index -1 leaves the kind blank until one is chosen.
    cboTipoDest->setCurrentIndex(-1);
    vgPriVez = false;
    AjustaControles();
    txtTo[0]->setFocus();
}

void frmEnviaEMail::botSalva_Click() {
    QTreeWidgetItem* l = nullptr;
    if (vgSituacao == 2) {
        l = new QTreeWidgetItem(lstDest);
    } else if (vgSituacao == 3) {
        // In mode 3 with no current line, nothing is saved and the mode still returns to 1.
        l = lstDest->currentItem();
    }
    if (l) {
        // A blank kind (-1) is stored as 0, the first kind.
        const int tipo = std::max(0, cboTipoDest->currentIndex());
        l->setText(0, txtTo[0]->text());
        l->setText(1, txtTo[1]->text());
        l->setText(2, cboTipoDest->itemText(tipo));
        l->setData(0, Qt::UserRole, tipo);
        // Set before setCurrentItem, so the selection handler shows the saved line.
        vgSituacao = 1;
        lstDest->setCurrentItem(l);
    }
    vgSituacao = 1;
    AjustaControles();
    txtTo[0]->setFocus();
}

void frmEnviaEMail::botCancela_Click() {
    vgSituacao = 1;
    // Puts the boxes back from the selected line, or clears them when the list is empty.
    if (lstDest->topLevelItemCount() == 0) {
        vgPriVez = true;
        txtTo[0]->clear();
        txtTo[1]->clear();
        cboTipoDest->setCurrentIndex(-1);
        vgPriVez = false;
    } else {
        MostraSelecionado();
    }
    AjustaControles();
    txtTo[0]->setFocus();
}

void frmEnviaEMail::botExclui_Click() {
    if (CaixaMensagem(Texto(9216), CAIXA_SIM_NAO | CAIXA_PERGUNTA | CAIXA_SEGUNDO_PADRAO, {}, this) != RESPOSTA_SIM) return;
    delete lstDest->currentItem();
    // The first line becomes current, and botCancela_Click refreshes the boxes and the buttons.
    if (lstDest->topLevelItemCount() > 0) lstDest->setCurrentItem(lstDest->topLevelItem(0));
    botCancela_Click();
}

void frmEnviaEMail::chkAut_Click() {
    const bool ligado = chkAut->isChecked();
    for (int i = 2; i < 4; ++i) {
        labFrom[i]->setEnabled(ligado);
        txtFrom[i]->setEnabled(ligado);
    }
    // Each click copies the sender address into the user name box, whether the box was checked or
    // cleared.
    txtFrom[2]->setText(txtFrom[1]->text());
}

void frmEnviaEMail::botEnviaEMail_Click() {
    if (optFormato[1]->isChecked()) {
        struct Exigido {
            bool vazio;
            int texto;
            QWidget* foco;
        };
        // Only SMTP is checked, and in this order: server, sender address, at least one recipient.
        // The first one missing shows its message and takes the focus.
        for (const Exigido& e : {Exigido{txtSmtp->text().trimmed().isEmpty(), 9210, txtSmtp},
                                 Exigido{txtFrom[1]->text().trimmed().isEmpty(), 9212, txtFrom[1]},
                                 Exigido{lstDest->topLevelItemCount() == 0, 9214, txtTo[0]}}) {
            if (e.vazio) {
                CaixaMensagem(Texto(e.texto), CAIXA_EXCLAMACAO, {}, this);
                e.foco->setFocus();
                return;
            }
        }
    }
    EnviaEMailRelatorio();
}

void frmEnviaEMail::EnviaEMailRelatorio() {
    // Sending runs only once per dialog; later calls do nothing.
    if (enviou_) return;
    enviou_ = true;
    for (QWidget* w : std::initializer_list<QWidget*>{fraFormato, fraRem, fraDest, fraEMail}) w->hide();
    fraProgresso->show();
    botConcluido->setEnabled(false);
    botAborta->setEnabled(true);
    botAborta->setFocus();
    adjustSize();
    // Lets the progress frame appear before EnviaEMailRel runs on this thread.
    QApplication::processEvents();

    const QString erro = frmRel_ ? frmRel_->EnviaEMailRel() : QString();
    // The files are taken even on failure, so that closing releases them.
    if (frmRel_) arquivos_ = frmRel_->TomaArquivosEmail();
    if (!erro.isEmpty()) {
        CaixaMensagem(Texto(9228) + QLatin1String("\n\n") + Texto(9230) + erro, CAIXA_PARE, {}, this);
        close();
        return;
    }
    if (frmRel_ && frmRel_->vgCancelou()) {
        CaixaMensagem(Texto(9232), CAIXA_EXCLAMACAO, {}, this);
        close();
        return;
    }
    // SMTP finishes through clsEnviaEMail's signals, which call TerminaEnvio. MAPI returns after
    // sending, so TerminaEnvio follows at once.
    if (optFormato[1]->isChecked()) {
        EnviaPorSmtp(arquivos_.arquivos);
    } else {
        EnviaPorMapi(arquivos_.arquivos);
        TerminaEnvio();
    }
}

void frmEnviaEMail::EnviaPorMapi(const QStringList& arquivos) {
    MAPIClass mapi;
    for (int i = 0; i < lstDest->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* l = lstDest->topLevelItem(i);
        // Address goes first, then name; kinds 0 to 2 are passed as 1 to 3.
        mapi.IncluiDestinatario(l->text(1), l->text(0), TipoLinha(i) + 1);
    }
    for (const QString& a : arquivos) mapi.IncluiAttach(a);
    mapi.Assunto(txtAssunto->text());
    mapi.Mensagem(txtMensagem->toPlainText());
    // Only Falhou counts as failure; any other result shows the success message.
    if (mapi.EnviaEMail() == EnvioEmail::Resultado::Falhou)
        CaixaMensagem(Texto(9236) + QLatin1String("\n\n") + mapi.Erro(), CAIXA_PARE, {}, this);
    else
        CaixaMensagem(Texto(9239), CAIXA_INFORMACAO, {}, this);
}

void frmEnviaEMail::EnviaPorSmtp(const QStringList& arquivos) {
    // Kept in poSendMail so Enviando, botAborta_Click and closeEvent can reach the sender while it
    // runs.
    poSendMail = std::make_unique<clsEnviaEMail>();
    clsEnviaEMail* c = poSendMail.get();
    connect(c, &clsEnviaEMail::Status, this, [this](const QString& s) {
        lstProgresso->addItem(s);
        lstProgresso->scrollToBottom();
    });
    connect(c, &clsEnviaEMail::Progress, this, [this](int p) {
        labEnviaProg->setText(QString::number(p) + QLatin1String(" %"));
        pbgEnvia->setValue(p);
    });
    connect(c, &clsEnviaEMail::SendSuccesful, this, [this] {
        CaixaMensagem(Texto(9234), CAIXA_INFORMACAO, {}, this);
        TerminaEnvio();
    });
    connect(c, &clsEnviaEMail::SendFailed, this, [this](const QString& explicacao) {
        CaixaMensagem(Texto(9236) + QLatin1String("\n\n") + Texto(9238) + explicacao, CAIXA_PARE, {}, this);
        TerminaEnvio();
    });
    c->SMTPHostValidation(0);
    c->EmailAddressValidation(1);
    // "host" or "host:port".
    QString servidor = txtSmtp->text().trimmed();
    // A colon after the first character with a number after it sets the port. Example:
    // "smtp.x.com:587" gives host "smtp.x.com" and port 587. ":25", or a colon with no number
    // after it, keeps the whole text as the host.
    const qsizetype dois = servidor.lastIndexOf(QLatin1Char(':'));
    if (dois > 0) {
        bool ok = false;
        const int porta = servidor.mid(dois + 1).toInt(&ok);
        if (ok) {
            c->SMTPPort(porta);
            servidor.truncate(dois);
        }
    }
    c->SMTPHost(servidor);
    c->from(txtFrom[1]->text());
    c->FromDisplayName(txtFrom[0]->text());
    std::array<QStringList, 3> enderecos, nomes;
    // Lines are grouped by kind: 0 To, 1 Cc, 2 Bcc. Display names are passed for To and Cc only.
    for (int i = 0; i < lstDest->topLevelItemCount(); ++i) {
        const int tipo = TipoLinha(i);
        enderecos[tipo] << lstDest->topLevelItem(i)->text(1);
        nomes[tipo] << lstDest->topLevelItem(i)->text(0);
    }
    const QString d = c->Delimiter();
    c->Recipient(enderecos[0].join(d));
    c->RecipientDisplayName(nomes[0].join(d));
    c->CcRecipient(enderecos[1].join(d));
    c->CcDisplayName(nomes[1].join(d));
    c->BccRecipient(enderecos[2].join(d));
    c->Subject(txtAssunto->text());
    c->message(txtMensagem->toPlainText());
    if (chkAut->isChecked()) {
        c->Username(txtFrom[2]->text());
        c->Password(txtFrom[3]->text());
        c->UseAuthentication(true);
    }
    // Attachments go as one list joined by semicolons; the sender's own delimiter is used only for
    // recipients.
    if (!arquivos.isEmpty()) c->Attachment(arquivos.join(QLatin1Char(';')));
    c->AsHTML(true);
    c->send();
}

void frmEnviaEMail::TerminaEnvio() {
    // The exported files are no longer needed, whatever the outcome.
    arquivos_ = ArquivosEmail();
    // Abort goes off and Done comes on, so the only way on is to close.
    botAborta->setEnabled(false);
    botConcluido->setEnabled(true);
    botConcluido->setFocus();
}

void frmEnviaEMail::botAborta_Click() {
    // Does nothing unless the sender is still busy.
    if (!Enviando()) return;
    poSendMail->Aborta();
    CaixaMensagem(Texto(9236) + QLatin1String("\n\n") + Texto(9238) + Texto(9225), CAIXA_PARE, {}, this);
    TerminaEnvio();
}

bool frmEnviaEMail::Enviando() const { return poSendMail && poSendMail->Ocupado(); }

void frmEnviaEMail::closeEvent(QCloseEvent* e) {
    // While sending, every close request is refused (Done, Esc, the window's button) until sending
    // ends or is aborted.
    if (Enviando()) {
        e->ignore();
        return;
    }
    // The settings are saved on every close, whether or not anything was sent.
    GravaConfiguracao();
    arquivos_ = ArquivosEmail();
    if (QWidget* relatorio = frmRel_ ? frmRel_->JanelaRelatorio() : nullptr) {
        if (QWidget* moldura = MolduraDoRelatorio(relatorio)) moldura->show();
        relatorio->show();
    }
    // Dropped after the report is shown again; its signals were tied to this dialog.
    poSendMail.reset();
    e->accept();
}

} // namespace zorv
