/*
 * Builds the media field widget and keeps its parts in step with its properties. The constructor
 * creates, in order, the hidden toolbar with its scan-format combo, the framed display area (image
 * label, icon, file-name label, scroll bars, corner button), the focus shape, the caption, and the
 * 14-entry options menu with its scan submenu. Only after those does it apply texts, the dialog
 * filter and the menu state, because those steps write into the menu actions. Toolbar buttons and
 * menu entries all funnel into ExecutaOpcao or the scan methods by option index. Each property
 * setter stores its field and then refreshes only what depends on it, such as the frame, the
 * layout, the menus or the focus look. Every dialog goes through the replaceable InteracaoMidia
 * callbacks.
 */
#include "GCpMM.h"
#include "GCpMMInterno.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>

#include "ArgumentosEvento.h"
#include "Contexto.h"
#include "Cores.h"
#include "DialogoArquivo.h"
#include "Escaner.h"
#include "GCpMMPartes.h"
#include "GErro.h"
#include "IntelJpg.h"
#include "Janelas.h"
#include "MidiaArmazenada.h"
#include "MidiaLayout.h"
#include "PonteiroMouse.h"
#include "Recursos.h"
#include "TeclasVK.h"
#include "Textos.h"
#include "Twips.h"

namespace zorv {
using namespace gcpmm;
namespace {

// The process's own folder for media copies (mode 0700); each field makes its folder in it.
QString PastaProcesso() {
    // A function-local static, so the first field to ask creates the folder, every later field
    // shares it, and it lasts until the static is destroyed at process exit.
    static QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/zorv-midia-XXXXXX"));
    return pasta.path();
}

// Prefers the desktop theme's icon of that name and falls back to the style's standard pixmap when
// the theme has none.
QIcon IconeTema(const char* nome, QStyle::StandardPixmap padrao) {
    return QIcon::fromTheme(QString::fromLatin1(nome), QApplication::style()->standardIcon(padrao));
}

// The old common-dialog filter ("description|*.a;*.b|...") as Qt writes it.
QString FiltroQt(const QString& filtro) {
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList r;
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QString padroes = partes[i + 1];
        padroes.replace(QLatin1Char(';'), QLatin1Char(' '));
        r << partes[i] + QStringLiteral(" (") + padroes + QLatin1Char(')');
    }
    return r.join(QStringLiteral(";;"));
}

// Maps the kIcone constants used by Aviso to message box icons; any other value shows no icon.
QMessageBox::Icon IconeCaixa(int icone) {
    switch (icone) {
    case kIconeCritico:
        return QMessageBox::Critical;
    case kIconeExclamacao:
        return QMessageBox::Warning;
    case kIconeInformacao:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

// The production callbacks. Each one wraps a standard Qt or desktop dialog so the control's logic
// never calls a dialog directly.
InteracaoMidia InteracaoMidia::Padrao() {
    InteracaoMidia r;
    r.EscolheArquivo = [](QWidget* dono, const QString& titulo, const QString& filtro) {
        // The pipe-style filter is converted first. The read-only option keeps the dialog from
        // renaming or deleting files.
        return DialogoArquivo::Abre(dono, titulo, QString(), FiltroQt(filtro), QFileDialog::ReadOnly);
    };
    r.EscolhePasta = [](QWidget* dono, const QString& titulo) { return DialogoArquivo::Pasta(dono, titulo); };
    r.Pergunta = [](QWidget* dono, const QString& texto, const QString& titulo, bool padraoNao) {
        // padraoNao chooses which button is the default. Closing the box, or any answer other than
        // Yes, counts as No.
        return QMessageBox::question(dono, titulo, texto, QMessageBox::Yes | QMessageBox::No,
                                     padraoNao ? QMessageBox::No : QMessageBox::Yes) == QMessageBox::Yes;
    };
    r.Aviso = [](QWidget* dono, const QString& texto, const QString& titulo, int icone) {
        QMessageBox caixa(IconeCaixa(icone), titulo, texto, QMessageBox::Ok, dono);
        caixa.exec();
    };
    r.AbreUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    // Has a single custom button and no standard ones. Application-modal, so the whole program
    // waits until that button is pressed.
    r.AguardaEdicao = [](QWidget* dono, const QString& texto, const QString& titulo, const QString& botao) {
        QMessageBox caixa(QMessageBox::Information, titulo, texto, QMessageBox::NoButton, dono);
        caixa.addButton(botao, QMessageBox::AcceptRole);
        caixa.setWindowModality(Qt::ApplicationModal);
        caixa.exec();
    };
    r.EscolheFonte = [](QWidget* dono, const QString& titulo, const QStringList& nomes,
                        const QString& atual) {
        bool ok = false;
        // indexOf gives -1 when atual is not listed, which is clamped to 0 so the first name is
        // preselected. The list is not editable, so only a listed name can come back; cancelling
        // returns an empty string.
        const QString escolha = QInputDialog::getItem(
            dono, titulo, titulo, nomes, std::max<int>(0, int(nomes.indexOf(atual))), false, &ok);
        return ok ? escolha : QString();
    };
    // The menu opens at the global mouse position; dono is ignored.
    r.MostraMenu = [](QWidget*, QMenu* menu) { menu->exec(QCursor::pos()); };
    return r;
}

GCpMM::GCpMM(QWidget* parent) : QWidget(parent), interacao_(InteracaoMidia::Padrao()) {
    // Strong focus lets both clicks and Tab give the field focus, which drives the focus colours.
    setFocusPolicy(Qt::StrongFocus);
    // Parts must exist before the menu, and both must exist before AplicaTextos and AtualizaMenus
    // touch them.
    CriaPartes();
    CriaMenu();
    // Tooltips are set only when resource strings are available; otherwise the parts keep none.
    if (!DiretorioVazio()) {
        cboTipo_->setToolTip(Texto(1239));
        // Pairs of (toolbar index, resource number); for example botMM_[5] gets text 1233.
        const std::pair<int, int> dicas[] = {{0, 1230}, {2, 1231}, {4, 1232}, {5, 1233},
                                             {7, 1234}, {8, 1235}, {12, 1238}};
        for (const auto& [i, n] : dicas)
            botMM_[i]->setToolTip(Texto(n));
        chkMM_[9]->setToolTip(Texto(1236));
        chkMM_[10]->setToolTip(Texto(1237));
        botSalva_->setToolTip(Texto(1240));
        botCancela_->setToolTip(Texto(1241));
    }
    AplicaTextos();
    RefazFiltroDialogo();
    AtualizaCaptionForma();
    AtualizaBarras();
    AtualizaMenus();
    // Watches application-wide focus. comFoco is true when the new focus widget is this field or
    // one of its descendants. AtualizaFoco runs only when that changes, so moving focus between
    // the field's own children does not restyle it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        const bool comFoco = agora && (agora == this || isAncestorOf(agora));
        if (comFoco != foco_) AtualizaFoco(comFoco);
    });
    // Initial size of 1500 by 1500 twips converted to pixels.
    resize(PixelsX(1500), PixelsY(1500));
}

GCpMM::~GCpMM() = default;

void GCpMM::CriaPartes() {
    picTools_ = new QWidget(this);
    picTools_->setObjectName(QStringLiteral("picTools"));
    // The toolbar stays hidden until ToolBarVisible is set.
    picTools_->hide();
    auto* linha = new QHBoxLayout(picTools_);
    linha->setContentsMargins(1, 1, 1, 1);
    linha->setSpacing(1);
    const int lado = PixelsX(kLadoBotao);
    // Every toolbar button is square, auto-raised and NoFocus, so clicking it leaves keyboard
    // focus where it was.
    const auto botao = [&](QStyle::StandardPixmap icone, const char* tema) {
        auto* b = new QToolButton(picTools_);
        b->setIcon(IconeTema(tema, icone));
        b->setFixedSize(lado, lado);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        linha->addWidget(b);
        return b;
    };
    // Toolbar slots use the same indexes as ExecutaOpcao: 0 open, 2 load, 4 scan, 5 remove, 7
    // print, 8 export.
    const struct {
        int indice;
        QStyle::StandardPixmap icone;
        const char* tema;
    } botoes[] = {{0, QStyle::SP_FileIcon, "document-open"},
                  {2, QStyle::SP_DialogOpenButton, "document-import"},
                  {4, QStyle::SP_ComputerIcon, "scanner"},
                  {5, QStyle::SP_TrashIcon, "edit-delete"},
                  {7, QStyle::SP_FileDialogContentsView, "document-print"},
                  {8, QStyle::SP_DialogSaveButton, "document-export"}};
    for (const auto& b : botoes) {
        botMM_[b.indice] = botao(b.icone, b.tema);
        // The scan-format combo sits right after the scan button. Its item 0 is BMP and items 1 to
        // 5 are the JPEG levels.
        if (b.indice == 4) {
            cboTipo_ = new QComboBox(picTools_);
            QFont letra(QStringLiteral("Liberation Sans"));
            letra.setPointSizeF(6.75);
            cboTipo_->setFont(letra);
            cboTipo_->addItems({QStringLiteral("BMP (Bitmap)"), QStringLiteral("JPG-Maximum (- quality)"),
                                QStringLiteral("JPG-High-medium"), QStringLiteral("JPG-Medium"),
                                QStringLiteral("JPG-Low-medium"), QStringLiteral("JPG-Low (+ quality)")});
            // Index 3 preselects "JPG-Medium".
            cboTipo_->setCurrentIndex(3);
            cboTipo_->setFocusPolicy(Qt::NoFocus);
            linha->addWidget(cboTipo_);
        }
    }
    // Indexes 9 and 10 are the only slots of chkMM_ that are filled; they toggle, unlike the push
    // buttons.
    chkMM_[9] = botao(QStyle::SP_TitleBarNormalButton, "zoom-original");
    chkMM_[10] = botao(QStyle::SP_TitleBarMaxButton, "view-fullscreen");
    chkMM_[9]->setCheckable(true);
    chkMM_[10]->setCheckable(true);
    botMM_[12] = botao(QStyle::SP_TitleBarShadeButton, "view-hidden");
    botSalva_ = botao(QStyle::SP_DialogApplyButton, "document-save");
    botCancela_ = botao(QStyle::SP_DialogCancelButton, "dialog-cancel");
    // Save and cancel stay disabled until a change is pending; DataChanged reads the save button's
    // state.
    botSalva_->setEnabled(false);
    botCancela_->setEnabled(false);
    linha->addStretch();
    // The clicked button is disabled while ExecutaOpcao runs, so a second click cannot start the
    // same option again. The QPointer makes AtualizaMenus run only if the button still exists
    // afterwards.
    for (int i : {0, 2, 4, 5, 7, 8, 12})
        connect(botMM_[i], &QToolButton::clicked, this, [this, i] {
            QPointer<QToolButton> b = botMM_[i];
            b->setEnabled(false);
            ExecutaOpcao(i);
            if (b) AtualizaMenus();
        });
    // The checkable buttons are not disabled; Qt has already flipped their checked state when
    // clicked fires.
    for (int i : {9, 10})
        connect(chkMM_[i], &QToolButton::clicked, this, [this, i] { ExecutaOpcao(i); });
    connect(botSalva_, &QToolButton::clicked, this, &GCpMM::SalvaPeloBotao);
    // Cancel discards the pending change by reading the column again through ShowMedia, then
    // clears the pending state.
    connect(botCancela_, &QToolButton::clicked, this, [this] {
        ShowMedia();
        botSalva_->setEnabled(false);
        botCancela_->setEnabled(false);
    });

    pic0_ = new AreaMidia(this);
    pic0_->setObjectName(QStringLiteral("pic0"));
    pic1_ = new QWidget(pic0_);
    pic1_->setObjectName(QStringLiteral("pic1"));
    // Auto-fill makes pic1_ paint its palette Window colour, which SetBackColor sets, as the field
    // background.
    pic1_->setAutoFillBackground(true);
    img_ = new QLabel(pic1_);
    img_->setObjectName(QStringLiteral("img"));
    // The pixmap stretches to whatever size Layout gives the label; scrolling moves the label
    // rather than its contents.
    img_->setScaledContents(true);
    imgIcone_ = new QLabel(pic1_);
    imgIcone_->hide();
    labNomeMM_ = new QLabel(pic1_);
    labNomeMM_->hide();
    scrV_ = new QScrollBar(Qt::Vertical, pic1_);
    scrH_ = new QScrollBar(Qt::Horizontal, pic1_);
    bot_ = new QToolButton(pic1_);
    bot_->setIcon(QApplication::style()->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton));
    bot_->setFocusPolicy(Qt::NoFocus);
    // Scroll bars and the corner button start hidden.
    for (QWidget* w :
         {static_cast<QWidget*>(scrV_), static_cast<QWidget*>(scrH_), static_cast<QWidget*>(bot_)})
        w->hide();
    scrV_->setFocusPolicy(Qt::NoFocus);
    scrH_->setFocusPolicy(Qt::NoFocus);
    // The single step comes from smallChange_, 20 by default.
    scrV_->setSingleStep(smallChange_);
    scrH_->setSingleStep(smallChange_);
    // Bar values are twips, and the image moves by their negative in pixels, one axis per bar. At
    // 96 pixels per inch, a value of 300 twips (300/1440 inch) moves the image to x = -20.
    connect(scrH_, &QScrollBar::valueChanged, this,
            [this](int v) { img_->move(-PixelsX(v), img_->y()); });
    connect(scrV_, &QScrollBar::valueChanged, this,
            [this](int v) { img_->move(img_->x(), -PixelsY(v)); });
    connect(bot_, &QToolButton::clicked, this, [this] { PopMenu(); });

    shp_ = new FormaMidia(this);
    shp_->hide();
    lab_ = new QLabel(this);
    lab_->hide();
    // Routes mouse and other events of these parts to this control's eventFilter. The toolbar
    // buttons are not included.
    for (QObject* o : std::initializer_list<QObject*>{pic0_, pic1_, img_, imgIcone_, labNomeMM_, lab_, shp_})
        o->installEventFilter(this);
    // Draws the initial frame and background and the unfocused look before the first show.
    pic0_->DefineMoldura(appearance_, borderStyle_, backColor_);
    SetBackColor(backColor_);
    AtualizaFoco(false);
}

void GCpMM::CriaMenu() {
    m_Opcoes_ = new QMenu(this);
    // Menu entries share indexes with ExecutaOpcao. Entry 4 is the scan submenu, and 1, 6 and 11
    // are separators with no handler.
    for (int i = 0; i < 14; ++i) {
        if (i == 4) {
            m_opcDigitaliza_ = new QMenu(m_Opcoes_);
            m_opc_[i] = m_Opcoes_->addMenu(m_opcDigitaliza_);
            continue;
        }
        m_opc_[i] = m_Opcoes_->addAction(QString());
        if (i == 1 || i == 6 || i == 11) {
            m_opc_[i]->setSeparator(true);
            continue;
        }
        connect(m_opc_[i], &QAction::triggered, this, [this, i] { ExecutaOpcao(i); });
    }
    m_opcBMP_ = m_opcDigitaliza_->addAction(QStringLiteral("&BMP"));
    connect(m_opcBMP_, &QAction::triggered, this, [this] { DigitalizaBMP(); });
    // JPEG entries 0 to 4 are passed straight to DigitalizaJPG as its entry number.
    m_opcJPG_ = m_opcDigitaliza_->addMenu(QString());
    for (int i = 0; i < 5; ++i) {
        opc_jpg_[i] = m_opcJPG_->addAction(QString());
        connect(opc_jpg_[i], &QAction::triggered, this, [this, i] { DigitalizaJPG(i); });
    }
    // Entries 12 and 13 are toggles. Entry 13 starts checked to match displayImages_'s default of
    // true.
    m_opc_[12]->setCheckable(true);
    m_opc_[13]->setCheckable(true);
    m_opc_[13]->setChecked(true);
    // Remove, print, export and partial image start disabled while there is no media.
    for (int i : {5, 7, 8, 9})
        m_opc_[i]->setEnabled(false);
}

QString GCpMM::Texto(int numero, const QString& padrao) const {
    // With no resource folder the strings are never looked up. An empty resource string also falls
    // back to padrao, which itself defaults to empty.
    if (DiretorioVazio()) return padrao;
    const QString t = CarregaResString(numero);
    return t.isEmpty() ? padrao : t;
}

QString GCpMM::TituloAviso() const {
    return Texto(1225, QStringLiteral("Campo de mídia"));
}

void GCpMM::AplicaTextos() {
    m_Opcoes_->setTitle(Texto(1210, QStringLiteral("Opções")));
    // captions and recursos are walked in parallel and must stay the same length (11 each). For
    // example entry 5 is the fifth pair, k = 4, so it takes resource 1214.
    const std::pair<int, const char*> captions[] = {
        {0, "&Abrir..."},         {2, "&Carregar"},
        {3, "&Selecionar fonte"}, {4, "&Digitalizar - formato..."},
        {5, "&Retirar"},          {7, "&Imprimir"},
        {8, "&Exportar"},         {9, "Imagem &parcial"},
        {10, "&Maximizar"},       {12, "Mostrar botões"},
        {13, "&Mostrar imagens"}};
    const int recursos[] = {1209, 1211, 1212, 1213, 1214, 1215, 1216, 1217, 1218, 1219, 1220};
    int k = 0;
    for (const auto& [i, padrao] : captions)
        m_opc_[i]->setText(Texto(recursos[k++], QString::fromUtf8(padrao)));
    m_opcDigitaliza_->setTitle(m_opc_[4]->text());
    m_opcJPG_->setTitle(Texto(1227, QStringLiteral("&JPG - compactação...")));
    const char* jpgs[] = {"Máxima (- qualidade)", "Média-alta", "Média", "Média-baixa",
                          "Baixa (+ qualidade)"};
    // The JPEG levels use resources 1242 to 1246 in order.
    for (int i = 0; i < 5; ++i)
        opc_jpg_[i]->setText(Texto(1242 + i, QString::fromUtf8(jpgs[i])));
}

QString GCpMM::PastaTemporaria() {
    // Created lazily on the first call, inside the shared process folder. The unique_ptr destroys
    // it with the control. The trailing slash lets callers append a file name directly.
    if (!pasta_) pasta_ = std::make_unique<QTemporaryDir>(PastaProcesso() + QStringLiteral("/campo-XXXXXX"));
    return pasta_->path() + QLatin1Char('/');
}

void GCpMM::SetDataSource(FonteMidia* fonte) {
    // Drops any GRecordSet binding and its adapter, so only the given source is read; the control
    // does not take ownership of it.
    recordset_.clear();
    fonteRecordset_.reset();
    fonte_ = fonte;
}

FonteMidia& GCpMM::Fonte() const {
    if (!fonte_)
        throw GErro(91, QString::fromLatin1(kOrigem),
                    QStringLiteral("O campo de mídia não está ligado a um registro"));
    return *fonte_;
}

QByteArray GCpMM::LeColunaBytes(bool* nula) const {
    const QVariant v = Fonte().LeColuna(dataField_);
    // A Null value and an empty value both give an empty array and *nula true; nula must point to
    // a valid bool.
    const QByteArray b = v.isNull() ? QByteArray() : v.toByteArray();
    *nula = b.isEmpty();
    return b;
}

bool GCpMM::DataChanged() const {
    // Pending state has no separate flag: it is exactly the save button being enabled.
    return botSalva_->isEnabled();
}

void GCpMM::SetDataChanged(bool valor) {
    // True saves immediately instead of just marking the change. False only clears the save button
    // and leaves the shown media and the cancel button as they are.
    if (valor)
        SalvaPeloBotao();
    else
        botSalva_->setEnabled(false);
}

void GCpMM::SalvaPeloBotao() {
    // On failure both buttons stay enabled, so the change stays pending and can be saved or
    // cancelled.
    if (!SaveWithUpdate()) return;
    botSalva_->setEnabled(false);
    botCancela_->setEnabled(false);
}

void GCpMM::SetBackColor(quint32 cor) {
    backColor_ = cor;
    QPalette p = pic1_->palette();
    // The stored colour value is resolved against the control's palette before use. The frame is
    // then redrawn with it and the parts laid out again.
    p.setColor(QPalette::Window, ResolveCor(cor, palette()));
    pic1_->setPalette(p);
    pic0_->DefineMoldura(appearance_, borderStyle_, backColor_);
    Layout();
}

void GCpMM::SetStretch(bool valor) {
    stretch_ = valor;
    AtualizaBarras();
    Layout();
}

void GCpMM::SetColorNoFocus(quint32 cor) {
    colorNoFocus_ = cor;
    AtualizaFoco(foco_);
}

void GCpMM::SetColorOnFocus(quint32 cor) {
    colorOnFocus_ = cor;
    AtualizaFoco(foco_);
}

void GCpMM::SetScrollBars(bool valor) {
    scrollBars_ = valor;
    AtualizaBarras();
    Layout();
}

void GCpMM::SetHasToolBar(bool valor) {
    hasToolBar_ = valor;
    // Turning the toolbar off also hides it; turning it on does not show it.
    if (!valor) SetToolBarVisible(false);
    AtualizaMenus();
}

void GCpMM::SetAllowMaximize(bool valor) {
    allowMaximize_ = valor;
    AtualizaMenus();
}

void GCpMM::SetMediaFilter(const QString& filtro) {
    // Normalises to bare extensions separated by pipes. For example "|*.jpg|*.bmp|" becomes
    // "|*.JPG|*.BMP|", then "*.JPG|*.BMP", then "JPG|BMP". Every dot is removed, not only the
    // leading ones.
    QString f = filtro.toUpper();
    if (f.endsWith(QLatin1Char('|'))) f.chop(1);
    if (f.startsWith(QLatin1Char('|'))) f.remove(0, 1);
    f.remove(QLatin1Char('*'));
    f.remove(QLatin1Char('.'));
    mediaFilter_ = f;
    RefazFiltroDialogo();
    AtualizaMenus();
}

void GCpMM::SetDisplayImages(bool valor) {
    displayImages_ = valor;
    // Keeps the menu check in step with the property.
    m_opc_[13]->setChecked(valor);
    AtualizaMenus();
}

void GCpMM::SetToolBarVisible(bool valor) {
    toolBarVisible_ = valor;
    picTools_->setVisible(valor);
    m_opc_[12]->setChecked(valor);
    Layout();
}

void GCpMM::SetEditable(bool valor) {
    editable_ = valor;
    AtualizaMenus();
}

void GCpMM::SetLargeChange(int valor) {
    largeChange_ = valor;
    Layout();
}

void GCpMM::SetSmallChange(int valor) {
    smallChange_ = valor;
    // Only the scroll step changes, so no new layout is needed.
    scrV_->setSingleStep(valor);
    scrH_->setSingleStep(valor);
}

void GCpMM::SetShapeBorderColor(quint32 cor) {
    shapeBorderColor_ = cor;
    shp_->DefineBorda(cor, shapeBorderWidth_, shapeBorderStyle_);
}

void GCpMM::SetShapeBorderWidth(int valor) {
    shapeBorderWidth_ = valor;
    shp_->DefineBorda(shapeBorderColor_, valor, shapeBorderStyle_);
    // Only the width changes geometry; colour and style setters do not lay out again.
    Layout();
}

void GCpMM::SetShapeBorderStyle(int valor) {
    shapeBorderStyle_ = valor;
    shp_->DefineBorda(shapeBorderColor_, shapeBorderWidth_, valor);
}

void GCpMM::SetCaptionColor(quint32 cor) {
    captionColor_ = cor;
    QPalette p = lab_->palette();
    p.setColor(QPalette::WindowText, ResolveCor(cor, palette()));
    lab_->setPalette(p);
}

QFont GCpMM::CaptionFont() const {
    // An explicit font wins; otherwise the parent's font, or the control's own when it has no
    // parent.
    if (captionFont_) return *captionFont_;
    return parentWidget() ? parentWidget()->font() : font();
}

void GCpMM::SetCaptionFont(const QFont& fonte) {
    captionFont_ = fonte;
    lab_->setFont(fonte);
    Layout();
}

QFont GCpMM::Font() const {
    return labNomeMM_->font();
}

void GCpMM::SetFont(const QFont& fonte) {
    labNomeMM_->setFont(fonte);
    Layout();
}

void GCpMM::SetEnabled(bool valor) {
    // Enabling uses QWidget's flag, so Enabled also reflects a disabled parent.
    setEnabled(valor);
}

void GCpMM::SetCaptionOffset(int valor) {
    captionOffset_ = valor;
    Layout();
}

void GCpMM::SetMousePointer(int valor) {
    mousePointer_ = valor;
    // Pointer kind and custom icon are always applied together.
    AplicaPonteiro(this, mousePointer_, mouseIcon_);
}

void GCpMM::SetMouseIcon(const GFigura& figura) {
    mouseIcon_ = figura;
    AplicaPonteiro(this, mousePointer_, mouseIcon_);
}

void GCpMM::SetBorderStyle(int valor) {
    borderStyle_ = valor;
    pic0_->DefineMoldura(appearance_, borderStyle_, backColor_);
    Layout();
}

void GCpMM::SetAppearance(int valor) {
    appearance_ = valor;
    pic0_->DefineMoldura(appearance_, borderStyle_, backColor_);
    Layout();
}

void GCpMM::SetCaption(const QString& texto) {
    caption_ = texto;
    lab_->setText(texto);
    AtualizaCaptionForma();
    Layout();
}

void GCpMM::SetAlignment(int valor) {
    alignment_ = valor;
    Layout();
}

void GCpMM::SetFillStyleOnFocus(int valor) {
    fillStyleOnFocus_ = valor;
    // Fill styles affect both the caption/shape look and the current focus colours.
    AtualizaCaptionForma();
    AtualizaFoco(foco_);
    Layout();
}

void GCpMM::SetFillStyleNoFocus(int valor) {
    fillStyleNoFocus_ = valor;
    AtualizaCaptionForma();
    AtualizaFoco(foco_);
    Layout();
}

void GCpMM::SetShape(int valor) {
    shape_ = valor;
    shp_->DefineForma(valor);
}

QWidget* GCpMM::AreaFigura() const {
    return pic0_;
}
QWidget* GCpMM::FormaFoco() const {
    return shp_;
}
QAction* GCpMM::Opcao(int indice) const {
    // Separator indexes 1, 6 and 11 return their separator actions, and 4 returns the scan
    // submenu's action.
    return indice >= 0 && indice < 14 ? m_opc_[indice] : nullptr;
}
QAction* GCpMM::OpcaoJPG(int entrada) const {
    return entrada >= 0 && entrada < 5 ? opc_jpg_[entrada] : nullptr;
}
QToolButton* GCpMM::BotaoMM(int indice) const {
    // 9 and 10 come from chkMM_. Other indexes 0 to 12 come from botMM_, where 1, 3, 6 and 11 were
    // never filled and give nullptr.
    if (indice == 9 || indice == 10) return chkMM_[indice];
    return indice >= 0 && indice < 13 ? botMM_[indice] : nullptr;
}

void GCpMM::ReadProperties(const GPropriedades& p) {
    // Colours are read as 64-bit and then cast, so values above the int range come back intact.
    const auto cor = [&](const char* nome, quint32 padrao) {
        return static_cast<quint32>(p.ReadProperty(QString::fromLatin1(nome), padrao).toLongLong());
    };
    const auto inteiro = [&](const char* nome, int padrao) {
        return p.ReadProperty(QString::fromLatin1(nome), padrao).toInt();
    };
    const auto logico = [&](const char* nome, bool padrao) {
        return p.ReadProperty(QString::fromLatin1(nome), padrao).toBool();
    };
    // Most fields are assigned directly and refreshed in one pass at the end. Setters are used
    // only where they update a part at once.
    backColor_ = cor("BackColor", kFaceBotao);
    stretch_ = logico("Stretch", true);
    linkTimeOut_ = inteiro("LinkTimeOut", 50);
    colorNoFocus_ = cor("ColorNoFocus", 255);
    colorOnFocus_ = cor("ColorOnFocus", 65280);
    scrollBars_ = logico("ScrollBars", true);
    locked_ = logico("Locked", false);
    hasToolBar_ = logico("HasToolBar", false);
    allowMaximize_ = logico("AllowMaximize", true);
    SetMediaFilter(p.ReadProperty(QStringLiteral("MediaFilter"), QString()).toString());
    displayImages_ = logico("DisplayImages", true);
    toolBarVisible_ = logico("ToolBarVisible", false);
    editable_ = logico("Editable", true);
    largeChange_ = inteiro("LargeChange", 0);
    shapeBorderColor_ = cor("ShapeBorderColor", kTextoJanela);
    shapeBorderWidth_ = inteiro("ShapeBorderWidth", 1);
    shapeBorderStyle_ = inteiro("ShapeBorderStyle", 1);
    SetCaptionColor(cor("CaptionColor", kTextoBotao));
    const QVariant fc = p.ReadProperty(QStringLiteral("CaptionFont"));
    // Only a stored, convertible font sets captionFont_. Otherwise the caption shows the fallback
    // font without marking it explicit, so WriteProperties will not write it.
    if (fc.canConvert<QFont>() && fc.isValid())
        SetCaptionFont(fc.value<QFont>());
    else
        lab_->setFont(CaptionFont());
    labNomeMM_->setFont(p.ReadProperty(QStringLiteral("Font"), Font()).value<QFont>());
    setEnabled(logico("Enabled", true));
    // The key "CaptionOffSet" must match the one WriteProperties writes.
    captionOffset_ = inteiro("CaptionOffSet", 50);
    dataField_ = p.ReadProperty(QStringLiteral("DataField"), QString()).toString();
    mousePointer_ = inteiro("MousePointer", 0);
    mouseIcon_ = p.ReadProperty(QStringLiteral("MouseIcon")).value<GFigura>();
    AplicaPonteiro(this, mousePointer_, mouseIcon_);
    SetSmallChange(inteiro("SmallChange", 1));
    borderStyle_ = inteiro("BorderStyle", 1);
    appearance_ = inteiro("Appearance", 1);
    caption_ = p.ReadProperty(QStringLiteral("Caption"), QString()).toString();
    lab_->setText(caption_);
    alignment_ = inteiro("Alignment", 0);
    fillStyleOnFocus_ = inteiro("FillStyleOnFocus", 1);
    fillStyleNoFocus_ = inteiro("FillStyleNoFocus", 1);
    shape_ = inteiro("Shape", 2);

    // Clears the cached scanner check so the next use probes again.
    escanerDisponivel_.reset();
    m_opc_[13]->setChecked(displayImages_);
    chkMM_[10]->setEnabled(allowMaximize_);
    m_opc_[10]->setEnabled(allowMaximize_);
    picTools_->setVisible(toolBarVisible_);
    m_opc_[12]->setChecked(toolBarVisible_);
    // A loaded control always starts restored, not maximised.
    maximizado_ = false;
    shp_->DefineForma(shape_);
    shp_->DefineBorda(shapeBorderColor_, shapeBorderWidth_, shapeBorderStyle_);
    pic0_->DefineMoldura(appearance_, borderStyle_, backColor_);
    SetBackColor(backColor_);
    // Texts, filter, caption shape and menus are refreshed only when resource strings are
    // available.
    if (!DiretorioVazio()) {
        AplicaTextos();
        RefazFiltroDialogo();
        AtualizaCaptionForma();
        AtualizaMenus();
    }
    AtualizaFoco(foco_);
    AtualizaBarras();
    Layout();
}

void GCpMM::WriteProperties(GPropriedades& p) const {
    const auto escreve = [&](const char* nome, const QVariant& v, const QVariant& padrao) {
        p.WriteProperty(QString::fromLatin1(nome), v, padrao);
    };
    // Each default here must equal the one ReadProperties uses for the same key. Colour defaults
    // are cast to quint32 so they have the same type as the value.
    escreve("BackColor", backColor_, quint32(kFaceBotao));
    escreve("Stretch", stretch_, true);
    escreve("LinkTimeOut", linkTimeOut_, 50);
    escreve("ColorNoFocus", colorNoFocus_, quint32(255));
    escreve("ColorOnFocus", colorOnFocus_, quint32(65280));
    escreve("ScrollBars", scrollBars_, true);
    escreve("Locked", locked_, false);
    escreve("HasToolBar", hasToolBar_, false);
    escreve("AllowMaximize", allowMaximize_, true);
    escreve("MediaFilter", mediaFilter_, QString());
    escreve("DisplayImages", displayImages_, true);
    escreve("ToolBarVisible", toolBarVisible_, false);
    escreve("Editable", editable_, true);
    escreve("LargeChange", largeChange_, 0);
    escreve("ShapeBorderColor", shapeBorderColor_, quint32(kTextoJanela));
    escreve("ShapeBorderWidth", shapeBorderWidth_, 1);
    escreve("ShapeBorderStyle", shapeBorderStyle_, 1);
    escreve("CaptionColor", captionColor_, quint32(kTextoBotao));
    // Written only when the caption font was set explicitly.
    if (captionFont_) escreve("CaptionFont", *captionFont_, QVariant());
    escreve("Font", Font(), Font());
    escreve("Enabled", isEnabled(), true);
    escreve("CaptionOffSet", captionOffset_, 50);
    escreve("DataField", dataField_, QString());
    escreve("MousePointer", mousePointer_, 0);
    // Written only when a custom icon exists.
    if (!mouseIcon_.isNull()) escreve("MouseIcon", QVariant::fromValue(mouseIcon_), QVariant());
    escreve("SmallChange", smallChange_, 1);
    escreve("BorderStyle", borderStyle_, 1);
    escreve("Appearance", appearance_, 1);
    escreve("Caption", caption_, QString());
    escreve("Alignment", alignment_, 0);
    escreve("FillStyleOnFocus", fillStyleOnFocus_, 1);
    escreve("FillStyleNoFocus", fillStyleNoFocus_, 1);
    escreve("Shape", shape_, 2);
}

void GCpMM::RefazFiltroDialogo() {
    // With no filter, seven descriptions come from resource 1201 and are paired with six fixed
    // pattern groups. Whatever remains in d after the six desc calls becomes the last description,
    // for "*.*".
    if (mediaFilter_.isEmpty()) {
        QString d = Texto(
            1201, QStringLiteral(
                      "Imagens|Sons|Vídeos|Documentos|Planilhas|Arquivos compactados|Todos os arquivos"));
        const auto desc = [&] { return ProximoToken(d, QStringLiteral("|")); };
        QString f = desc() + QStringLiteral("|*.bmp;*.dib;*.gif;*.jpg;*.wmf;*.emf;*.ico;*.cur|");
        f += desc() + QStringLiteral("|*.wav;*.mid;*.mp3|");
        f += desc() + QStringLiteral("|*.avi;*.mpg|");
        f += desc() + QStringLiteral("|*.doc;*.rtf;*.txt;*.htm;*.wkb;*.hlp;*.pdf;*.awd|");
        f += desc() + QStringLiteral("|*.xls;*.wk*;*.cal|");
        f += desc() + QStringLiteral("|*.arj;*.zip;*.rar;*.lha;*.arc|");
        f += d + QStringLiteral("|*.*");
        filtroDialogo_ = f;
    } else {
        // For example "JPG|BMP" gives "Arquivos permitidos JPG/BMP|*.JPG;*.BMP".
        QStringList padroes;
        for (const QString& ext : mediaFilter_.split(QLatin1Char('|')))
            padroes << QStringLiteral("*.") + ext;
        filtroDialogo_ = Texto(1229, QStringLiteral("Arquivos permitidos")) + QLatin1Char(' ') +
                         QString(mediaFilter_).replace(QLatin1Char('|'), QLatin1Char('/')) +
                         QLatin1Char('|') + padroes.join(QLatin1Char(';'));
    }
    // Scan formats are offered when there is no filter or the filter text contains the extension;
    // this is a substring test, not a match per entry.
    const bool bmp = mediaFilter_.isEmpty() || mediaFilter_.contains(QLatin1String("BMP"));
    const bool jpg = mediaFilter_.isEmpty() || mediaFilter_.contains(QLatin1String("JPG"));
    m_opcBMP_->setEnabled(bmp);
    m_opcJPG_->menuAction()->setEnabled(jpg);
}

} // namespace zorv
