#include "GCpMM.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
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
namespace {

const char kOrigem[] = "GCpMM";
constexpr int kAlturaToolbar = 360;
constexpr int kLadoBotao = 300;
constexpr int kIconeCritico = 16, kIconeExclamacao = 48, kIconeInformacao = 64;

// The process's own folder for media copies (mode 0700); each field makes its folder in it.
QString PastaProcesso() {
    static QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/zorv-midia-XXXXXX"));
    return pasta.path();
}

int Px(int twips, int tp) {
    return qRound(double(twips) / tp);
}
QRect ParaPixels(const QRect& r) {
    const int tx = TwipsPorPixelX(), ty = TwipsPorPixelY();
    return QRect(Px(r.x(), tx), Px(r.y(), ty), Px(r.width(), tx), Px(r.height(), ty));
}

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

QDateTime Modificacao(const QString& caminho) {
    return QFileInfo(caminho).fileTime(QFileDevice::FileModificationTime);
}

} // namespace

InteracaoMidia InteracaoMidia::Padrao() {
    InteracaoMidia r;
    r.EscolheArquivo = [](QWidget* dono, const QString& titulo, const QString& filtro) {
        return QFileDialog::getOpenFileName(dono, titulo, QString(), FiltroQt(filtro), nullptr,
                                            QFileDialog::ReadOnly);
    };
    r.EscolhePasta = [](QWidget* dono, const QString& titulo) {
        return QFileDialog::getExistingDirectory(dono, titulo, QString(), QFileDialog::ShowDirsOnly);
    };
    r.Pergunta = [](QWidget* dono, const QString& texto, const QString& titulo) {
        return QMessageBox::question(dono, titulo, texto, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    r.Aviso = [](QWidget* dono, const QString& texto, const QString& titulo, int icone) {
        QMessageBox caixa(IconeCaixa(icone), titulo, texto, QMessageBox::Ok, dono);
        caixa.exec();
    };
    r.AbreUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    r.AguardaEdicao = [](QWidget* dono, const QString& texto, const QString& titulo, const QString& botao) {
        QMessageBox caixa(QMessageBox::Information, titulo, texto, QMessageBox::NoButton, dono);
        caixa.addButton(botao, QMessageBox::AcceptRole);
        caixa.setWindowModality(Qt::ApplicationModal);
        caixa.exec();
    };
    r.EscolheFonte = [](QWidget* dono, const QString& titulo, const QStringList& nomes,
                        const QString& atual) {
        bool ok = false;
        const QString escolha = QInputDialog::getItem(
            dono, titulo, titulo, nomes, std::max<int>(0, int(nomes.indexOf(atual))), false, &ok);
        return ok ? escolha : QString();
    };
    r.MostraMenu = [](QWidget*, QMenu* menu) { menu->exec(QCursor::pos()); };
    return r;
}

GCpMM::GCpMM(QWidget* parent) : QWidget(parent), interacao_(InteracaoMidia::Padrao()) {
    setFocusPolicy(Qt::StrongFocus);
    CriaPartes();
    CriaMenu();
    if (!DiretorioVazio()) {
        cboTipo_->setToolTip(Texto(1239));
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
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        const bool comFoco = agora && (agora == this || isAncestorOf(agora));
        if (comFoco != foco_) AtualizaFoco(comFoco);
    });
    resize(Px(1500, TwipsPorPixelX()), Px(1500, TwipsPorPixelY()));
}

GCpMM::~GCpMM() = default;

void GCpMM::CriaPartes() {
    picTools_ = new QWidget(this);
    picTools_->setObjectName(QStringLiteral("picTools"));
    picTools_->hide();
    auto* linha = new QHBoxLayout(picTools_);
    linha->setContentsMargins(1, 1, 1, 1);
    linha->setSpacing(1);
    const int lado = Px(kLadoBotao, TwipsPorPixelX());
    const auto botao = [&](QStyle::StandardPixmap icone, const char* tema) {
        auto* b = new QToolButton(picTools_);
        b->setIcon(IconeTema(tema, icone));
        b->setFixedSize(lado, lado);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        linha->addWidget(b);
        return b;
    };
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
        if (b.indice == 4) {
            cboTipo_ = new QComboBox(picTools_);
            QFont letra(QStringLiteral("Liberation Sans"));
            letra.setPointSizeF(6.75);
            cboTipo_->setFont(letra);
            cboTipo_->addItems({QStringLiteral("BMP (Bitmap)"), QStringLiteral("JPG-Maximum (- quality)"),
                                QStringLiteral("JPG-High-medium"), QStringLiteral("JPG-Medium"),
                                QStringLiteral("JPG-Low-medium"), QStringLiteral("JPG-Low (+ quality)")});
            cboTipo_->setCurrentIndex(3);
            cboTipo_->setFocusPolicy(Qt::NoFocus);
            linha->addWidget(cboTipo_);
        }
    }
    chkMM_[9] = botao(QStyle::SP_TitleBarNormalButton, "zoom-original");
    chkMM_[10] = botao(QStyle::SP_TitleBarMaxButton, "view-fullscreen");
    chkMM_[9]->setCheckable(true);
    chkMM_[10]->setCheckable(true);
    botMM_[12] = botao(QStyle::SP_TitleBarShadeButton, "view-hidden");
    botSalva_ = botao(QStyle::SP_DialogApplyButton, "document-save");
    botCancela_ = botao(QStyle::SP_DialogCancelButton, "dialog-cancel");
    botSalva_->setEnabled(false);
    botCancela_->setEnabled(false);
    linha->addStretch();
    for (int i : {0, 2, 4, 5, 7, 8, 12})
        connect(botMM_[i], &QToolButton::clicked, this, [this, i] {
            QPointer<QToolButton> b = botMM_[i];
            b->setEnabled(false);
            ExecutaOpcao(i);
            if (b) AtualizaMenus();
        });
    for (int i : {9, 10})
        connect(chkMM_[i], &QToolButton::clicked, this, [this, i] { ExecutaOpcao(i); });
    connect(botSalva_, &QToolButton::clicked, this, &GCpMM::SalvaPeloBotao);
    connect(botCancela_, &QToolButton::clicked, this, [this] {
        ShowMedia();
        botSalva_->setEnabled(false);
        botCancela_->setEnabled(false);
    });

    pic0_ = new AreaMidia(this);
    pic0_->setObjectName(QStringLiteral("pic0"));
    pic1_ = new QWidget(pic0_);
    pic1_->setObjectName(QStringLiteral("pic1"));
    pic1_->setAutoFillBackground(true);
    img_ = new QLabel(pic1_);
    img_->setObjectName(QStringLiteral("img"));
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
    for (QWidget* w :
         {static_cast<QWidget*>(scrV_), static_cast<QWidget*>(scrH_), static_cast<QWidget*>(bot_)})
        w->hide();
    scrV_->setFocusPolicy(Qt::NoFocus);
    scrH_->setFocusPolicy(Qt::NoFocus);
    scrV_->setSingleStep(smallChange_);
    scrH_->setSingleStep(smallChange_);
    connect(scrH_, &QScrollBar::valueChanged, this,
            [this](int v) { img_->move(-Px(v, TwipsPorPixelX()), img_->y()); });
    connect(scrV_, &QScrollBar::valueChanged, this,
            [this](int v) { img_->move(img_->x(), -Px(v, TwipsPorPixelY())); });
    connect(bot_, &QToolButton::clicked, this, [this] { PopMenu(); });

    shp_ = new FormaMidia(this);
    shp_->hide();
    lab_ = new QLabel(this);
    lab_->hide();
    for (QObject* o : std::initializer_list<QObject*>{pic0_, pic1_, img_, imgIcone_, labNomeMM_, lab_, shp_})
        o->installEventFilter(this);
    pic0_->DefineMoldura(appearance_, borderStyle_, backColor_);
    SetBackColor(backColor_);
    AtualizaFoco(false);
}

void GCpMM::CriaMenu() {
    m_Opcoes_ = new QMenu(this);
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
    m_opcJPG_ = m_opcDigitaliza_->addMenu(QString());
    for (int i = 0; i < 5; ++i) {
        opc_jpg_[i] = m_opcJPG_->addAction(QString());
        connect(opc_jpg_[i], &QAction::triggered, this, [this, i] { DigitalizaJPG(i); });
    }
    m_opc_[12]->setCheckable(true);
    m_opc_[13]->setCheckable(true);
    m_opc_[13]->setChecked(true);
    for (int i : {5, 7, 8, 9})
        m_opc_[i]->setEnabled(false);
}

QString GCpMM::Texto(int numero, const QString& padrao) const {
    if (DiretorioVazio()) return padrao;
    const QString t = CarregaResString(numero);
    return t.isEmpty() ? padrao : t;
}

QString GCpMM::TituloAviso() const {
    return Texto(1225, QStringLiteral("Campo de mídia"));
}

void GCpMM::AplicaTextos() {
    m_Opcoes_->setTitle(Texto(1210, QStringLiteral("Opções")));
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
    for (int i = 0; i < 5; ++i)
        opc_jpg_[i]->setText(Texto(1242 + i, QString::fromUtf8(jpgs[i])));
}

QString GCpMM::PastaTemporaria() {
    if (!pasta_) pasta_ = std::make_unique<QTemporaryDir>(PastaProcesso() + QStringLiteral("/campo-XXXXXX"));
    return pasta_->path() + QLatin1Char('/');
}

void GCpMM::SetDataSource(FonteMidia* fonte) {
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
    const QByteArray b = v.isNull() ? QByteArray() : v.toByteArray();
    *nula = b.isEmpty();
    return b;
}

bool GCpMM::DataChanged() const {
    return botSalva_->isEnabled();
}

void GCpMM::SetDataChanged(bool valor) {
    if (valor)
        SalvaPeloBotao();
    else
        botSalva_->setEnabled(false);
}

void GCpMM::SalvaPeloBotao() {
    if (!SaveWithUpdate()) return;
    botSalva_->setEnabled(false);
    botCancela_->setEnabled(false);
}

void GCpMM::SetBackColor(quint32 cor) {
    backColor_ = cor;
    QPalette p = pic1_->palette();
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
    if (!valor) SetToolBarVisible(false);
    AtualizaMenus();
}

void GCpMM::SetAllowMaximize(bool valor) {
    allowMaximize_ = valor;
    AtualizaMenus();
}

void GCpMM::SetMediaFilter(const QString& filtro) {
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
    setEnabled(valor);
}

void GCpMM::SetCaptionOffset(int valor) {
    captionOffset_ = valor;
    Layout();
}

void GCpMM::SetMousePointer(int valor) {
    mousePointer_ = valor;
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
    return indice >= 0 && indice < 14 ? m_opc_[indice] : nullptr;
}
QAction* GCpMM::OpcaoJPG(int entrada) const {
    return entrada >= 0 && entrada < 5 ? opc_jpg_[entrada] : nullptr;
}
QToolButton* GCpMM::BotaoMM(int indice) const {
    if (indice == 9 || indice == 10) return chkMM_[indice];
    return indice >= 0 && indice < 13 ? botMM_[indice] : nullptr;
}

void GCpMM::ReadProperties(const GPropriedades& p) {
    const auto cor = [&](const char* nome, quint32 padrao) {
        return static_cast<quint32>(p.ReadProperty(QString::fromLatin1(nome), padrao).toLongLong());
    };
    const auto inteiro = [&](const char* nome, int padrao) {
        return p.ReadProperty(QString::fromLatin1(nome), padrao).toInt();
    };
    const auto logico = [&](const char* nome, bool padrao) {
        return p.ReadProperty(QString::fromLatin1(nome), padrao).toBool();
    };
    backColor_ = cor("BackColor", 0x8000000F);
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
    shapeBorderColor_ = cor("ShapeBorderColor", 0x80000008);
    shapeBorderWidth_ = inteiro("ShapeBorderWidth", 1);
    shapeBorderStyle_ = inteiro("ShapeBorderStyle", 1);
    SetCaptionColor(cor("CaptionColor", 0x80000012));
    const QVariant fc = p.ReadProperty(QStringLiteral("CaptionFont"));
    if (fc.canConvert<QFont>() && fc.isValid())
        SetCaptionFont(fc.value<QFont>());
    else
        lab_->setFont(CaptionFont());
    labNomeMM_->setFont(p.ReadProperty(QStringLiteral("Font"), Font()).value<QFont>());
    setEnabled(logico("Enabled", true));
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

    escanerDisponivel_.reset();
    m_opc_[13]->setChecked(displayImages_);
    chkMM_[10]->setEnabled(allowMaximize_);
    m_opc_[10]->setEnabled(allowMaximize_);
    picTools_->setVisible(toolBarVisible_);
    m_opc_[12]->setChecked(toolBarVisible_);
    maximizado_ = false;
    shp_->DefineForma(shape_);
    shp_->DefineBorda(shapeBorderColor_, shapeBorderWidth_, shapeBorderStyle_);
    pic0_->DefineMoldura(appearance_, borderStyle_, backColor_);
    SetBackColor(backColor_);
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
    escreve("BackColor", backColor_, quint32(0x8000000F));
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
    escreve("ShapeBorderColor", shapeBorderColor_, quint32(0x80000008));
    escreve("ShapeBorderWidth", shapeBorderWidth_, 1);
    escreve("ShapeBorderStyle", shapeBorderStyle_, 1);
    escreve("CaptionColor", captionColor_, quint32(0x80000012));
    if (captionFont_) escreve("CaptionFont", *captionFont_, QVariant());
    escreve("Font", Font(), Font());
    escreve("Enabled", isEnabled(), true);
    escreve("CaptionOffSet", captionOffset_, 50);
    escreve("DataField", dataField_, QString());
    escreve("MousePointer", mousePointer_, 0);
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
        QStringList padroes;
        for (const QString& ext : mediaFilter_.split(QLatin1Char('|')))
            padroes << QStringLiteral("*.") + ext;
        filtroDialogo_ = Texto(1229, QStringLiteral("Arquivos permitidos")) + QLatin1Char(' ') +
                         QString(mediaFilter_).replace(QLatin1Char('|'), QLatin1Char('/')) +
                         QLatin1Char('|') + padroes.join(QLatin1Char(';'));
    }
    const bool bmp = mediaFilter_.isEmpty() || mediaFilter_.contains(QLatin1String("BMP"));
    const bool jpg = mediaFilter_.isEmpty() || mediaFilter_.contains(QLatin1String("JPG"));
    m_opcBMP_->setEnabled(bmp);
    m_opcJPG_->menuAction()->setEnabled(jpg);
}

bool GCpMM::EscanerDisponivel() {
    // Scanners are looked for once the program runs, never in a form being designed.
    if (DiretorioVazio()) return false;
    if (!escanerDisponivel_) escanerDisponivel_ = Escaner::Disponivel();
    return *escanerDisponivel_;
}

bool GCpMM::ImagemTemFigura() const {
    return !figura_.isNull();
}

bool GCpMM::TemMidia() const {
    const bool figura = TipoEhFigura(TipoMidia(caminho_));
    const bool temIcone = imgIcone_->pixmap().isNull() == false;
    return (figura ? (ImagemTemFigura() || temIcone) : temIcone) && estado_ == 1;
}

void GCpMM::AtualizaMenus() {
    const QString s = caminho_.isEmpty() ? QString() : QStringLiteral(": ") + NomeSemPasta(caminho_);
    m_opc_[2]->setEnabled(editable_);
    const bool filtroAceita = mediaFilter_.isEmpty() || mediaFilter_.contains(QLatin1String("BMP")) ||
                              mediaFilter_.contains(QLatin1String("JPG"));
    m_opc_[4]->setEnabled(editable_ && filtroAceita && EscanerDisponivel());
    const bool temMidia = TemMidia();
    m_opc_[0]->setText(Texto(1209, QStringLiteral("&Abrir...")) + s);
    m_opc_[8]->setText(Texto(1216, QStringLiteral("&Exportar")) + s);
    m_opc_[0]->setEnabled(temMidia);
    m_opc_[8]->setEnabled(temMidia);
    if (TipoEhFigura(TipoMidia(caminho_))) {
        m_opc_[7]->setText(Texto(1215, QStringLiteral("&Imprimir")) + s);
        m_opc_[5]->setEnabled(ImagemTemFigura() && editable_);
        m_opc_[7]->setEnabled(temMidia && displayImages_);
        m_opc_[9]->setEnabled(temMidia && displayImages_);
        m_opc_[10]->setEnabled(temMidia && allowMaximize_ && displayImages_);
    } else {
        m_opc_[5]->setEnabled(!imgIcone_->pixmap().isNull() && editable_);
        m_opc_[7]->setEnabled(false);
        m_opc_[9]->setEnabled(false);
        m_opc_[10]->setEnabled(maximizado_ && allowMaximize_);
    }
    m_opc_[12]->setVisible(hasToolBar_);
    m_opc_[12]->setChecked(toolBarVisible_);
    if (!DiretorioVazio()) {
        botMM_[0]->setToolTip(Texto(1230) + s);
        botMM_[7]->setToolTip(Texto(1234) + s);
        botMM_[8]->setToolTip(Texto(1235) + s);
    }
    for (int i : {0, 2, 4, 5, 7, 8})
        botMM_[i]->setEnabled(m_opc_[i]->isEnabled());
    chkMM_[9]->setEnabled(m_opc_[9]->isEnabled());
    chkMM_[10]->setEnabled(m_opc_[10]->isEnabled());
    cboTipo_->setEnabled(botMM_[4]->isEnabled());
}

void GCpMM::AtualizaCaptionForma() {
    lab_->setVisible(!caption_.isEmpty());
    shp_->setVisible(!caption_.isEmpty() && (fillStyleOnFocus_ != 1 || fillStyleNoFocus_ != 1));
}

void GCpMM::AtualizaFoco(bool comFoco) {
    foco_ = comFoco;
    if (comFoco)
        shp_->DefinePreenchimento(colorOnFocus_, fillStyleOnFocus_);
    else
        shp_->DefinePreenchimento(colorNoFocus_, fillStyleNoFocus_);
}

void GCpMM::AtualizaBarras() {
    const bool barras = !stretch_ && scrollBars_;
    scrV_->setVisible(barras);
    scrH_->setVisible(barras);
    bot_->setVisible(barras);
}

void GCpMM::Layout() {
    if (emLayout_ || !pic0_) return;
    emLayout_ = true;
    const int tx = TwipsPorPixelX(), ty = TwipsPorPixelY();
    EntradaLayoutMidia e;
    e.tpx = tx;
    e.tpy = ty;
    e.controle = QSize(width() * tx, height() * ty);
    const QFontMetrics fm(Font());
    e.zero = QSize(fm.horizontalAdvance(QLatin1Char('0')) * tx, fm.height() * ty);
    e.Appearance = appearance_;
    e.BorderStyle = borderStyle_;
    e.temCaption = !caption_.isEmpty();
    if (e.temCaption) {
        const QSize t = lab_->sizeHint();
        e.caption = QSize(t.width() * tx, t.height() * ty);
    }
    e.Alignment = alignment_;
    e.CaptionOffset = captionOffset_;
    e.FillStyleOnFocus = fillStyleOnFocus_;
    e.FillStyleNoFocus = fillStyleNoFocus_;
    e.ShapeBorderWidth = shapeBorderWidth_;
    e.ToolBarVisible = toolBarVisible_;
    e.alturaToolbar = kAlturaToolbar;
    e.Stretch = stretch_;
    e.ScrollBars = scrollBars_;
    const int extensao = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrV_);
    e.larguraBarraV = extensao * tx;
    e.alturaBarraH = extensao * ty;
    if (!figura_.isNull()) e.figura = QSize(figura_.Largura() * tx, figura_.Altura() * ty);
    e.LargeChange = largeChange_;
    const SaidaLayoutMidia s = CalculaLayoutMidia(e);

    if (s.controle != e.controle) resize(Px(s.controle.width(), tx), Px(s.controle.height(), ty));
    if (toolBarVisible_) picTools_->setGeometry(ParaPixels(s.toolbar));
    pic0_->setGeometry(ParaPixels(s.area));
    pic1_->setGeometry(ParaPixels(s.interna));
    if (e.temCaption) {
        lab_->setGeometry(ParaPixels(s.caption));
        shp_->setGeometry(ParaPixels(s.forma));
        shp_->lower();
        lab_->raise();
        lab_->update();
    }
    img_->setScaledContents(!s.barras);
    img_->setGeometry(ParaPixels(s.imagem));
    if (s.barras) {
        scrV_->setGeometry(ParaPixels(s.barraV));
        scrH_->setGeometry(ParaPixels(s.barraH));
        bot_->setGeometry(ParaPixels(s.canto));
        const auto aplica = [](QScrollBar* b, const BarraLayoutMidia& d) {
            b->setValue(0);
            b->setRange(0, d.maximo);
            b->setPageStep(d.passoPagina);
            b->setEnabled(d.habilitada);
        };
        aplica(scrH_, s.horizontal);
        aplica(scrV_, s.vertical);
        scrV_->raise();
        scrH_->raise();
        bot_->raise();
    }
    if (imgIcone_->isVisible() || !imgIcone_->pixmap().isNull()) {
        // Large icon centred with the name below it; small icon at the left with the name beside.
        const int nomeAltura = labNomeMM_->sizeHint().height();
        const bool grande = pic1_->height() * ty > 480 + nomeAltura * ty;
        const int lado = grande ? 32 : 16;
        const QIcon icone = imgIcone_->property("icone").value<QIcon>();
        if (!icone.isNull()) imgIcone_->setPixmap(icone.pixmap(lado, lado));
        imgIcone_->resize(lado, lado);
        labNomeMM_->adjustSize();
        const int w = pic1_->width(), h = pic1_->height();
        if (grande) {
            const int topo = (h - lado - labNomeMM_->height()) / 2;
            imgIcone_->move((w - lado) / 2, topo);
            labNomeMM_->move((w - labNomeMM_->width()) / 2, topo + lado);
        } else {
            imgIcone_->move(Px(15, tx), (h - lado) / 2);
            labNomeMM_->move(imgIcone_->x() + lado + 2, (h - labNomeMM_->height()) / 2);
        }
    }
    pic0_->update();
    emLayout_ = false;
}

void GCpMM::resizeEvent(QResizeEvent*) {
    Layout();
}

void GCpMM::showEvent(QShowEvent*) {
    AtualizaBarras();
    bot_->setCursor(pic1_->cursor());
    Layout();
}

void GCpMM::Refresh() {
    if (maximizado_) Maximiza(false);
    Layout();
}

void GCpMM::Maximiza(bool guardaLugar) {
    QWidget* dono = parentWidget();
    if (!dono) return;
    if (guardaLugar) lugarSalvo_ = geometry();
    const QRect interno = dono->contentsRect();
    const QSize tamanho = interno.isEmpty() ? dono->size() : interno.size();
    setGeometry(QRect(QPoint(0, 0), tamanho));
    raise();
}

void GCpMM::MaximizaFigura() {
    // A maximised control that is refreshed follows its container without losing its place.
    Maximiza(!maximizado_);
    maximizado_ = true;
    chkMM_[10]->setChecked(true);
    Layout();
}

void GCpMM::RestauraFigura() {
    maximizado_ = false;
    chkMM_[10]->setChecked(false);
    if (lugarSalvo_.isValid()) setGeometry(lugarSalvo_);
    Layout();
}

void GCpMM::SetPicture(const GFigura& figura) {
    QWidget* dono = parentWidget();
    if (dono && dono->objectName().toUpper() == QLatin1String("FRMMM") && stretch_ && !figura.isNull() &&
        figura.Largura() > 0) {
        // The media window takes the picture's proportions.
        const int tx = TwipsPorPixelX(), ty = TwipsPorPixelY();
        const qint64 largura = qint64(dono->width()) * tx;
        const qint64 altura =
            largura * figura.Altura() / figura.Largura() + 560 + (toolBarVisible_ ? kAlturaToolbar : 0);
        dono->resize(dono->width(), Px(int(altura), ty));
    }
    figura_ = figura;
    img_->setPixmap(figura.Pixmap);
    imgIcone_->clear();
    imgIcone_->setProperty("icone", QVariant());
    labNomeMM_->clear();
    labNomeMM_->hide();
    img_->show();
    imgIcone_->hide();
    AtualizaMenus();
    Layout();
}

void GCpMM::Clear() {
    SetPicture(GFigura());
}

void GCpMM::MostraComoIcone() {
    const QMimeDatabase db;
    const QMimeType tipo = db.mimeTypeForFile(caminho_, QMimeDatabase::MatchExtension);
    QIcon icone = QIcon::fromTheme(tipo.iconName(), QIcon::fromTheme(tipo.genericIconName()));
    if (icone.isNull()) icone = QFileIconProvider().icon(QFileIconProvider::File);
    labNomeMM_->setText(NomeSemPasta(caminho_));
    imgIcone_->setProperty("icone", QVariant::fromValue(icone));
    imgIcone_->setPixmap(icone.pixmap(32, 32));
    figura_ = GFigura();
    img_->clear();
    img_->hide();
    imgIcone_->show();
    labNomeMM_->show();
    Layout();
}

bool GCpMM::CarregaComoFigura(const QString& caminho) {
    const GFigura f = GFigura::DeArquivo(caminho);
    if (f.isNull()) return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetPicture(f);
    QApplication::restoreOverrideCursor();
    return true;
}

void GCpMM::ShowMedia() {
    try {
        caminho_.clear();
        bool nula = true;
        const QByteArray coluna = LeColunaBytes(&nula);
        if (!nula) caminho_ = PastaTemporaria() + NomeArquivoSeguro(LeMidia(coluna).Nome);
        if (!caminho_.isEmpty()) {
            estado_ = 1;
            bool mostrada = false;
            if (TipoEhFigura(TipoMidia(caminho_)) && displayImages_) {
                GravaMidiaEmArquivo(coluna, caminho_, true);
                mostrada = CarregaComoFigura(caminho_);
                QFile::remove(caminho_);
            }
            // Pictures no reader decodes (metafiles) are shown as their icon and name.
            if (!mostrada) MostraComoIcone();
        } else {
            estado_ = 0;
            Clear();
        }
        Layout();
        AtualizaMenus();
    } catch (const std::exception&) {
        caminho_.clear();
        estado_ = 0;
        Clear();
        Layout();
        AtualizaMenus();
    }
}

QString GCpMM::MediaName() {
    try {
        bool nula = true;
        const QByteArray coluna = LeColunaBytes(&nula);
        if (coluna.size() <= 1) return {};
        const QString nome = LeMidia(coluna).Nome;
        caminho_ = PastaTemporaria() + NomeArquivoSeguro(nome);
        return nome;
    } catch (const GErro&) {
        return {};
    }
}

void GCpMM::PassosDeMudanca() {
    emit MediaChanged();
    botSalva_->setEnabled(true);
    botCancela_->setEnabled(true);
    Layout();
}

void GCpMM::DisplayMidia(const QString& New_Name) {
    if (New_Name.isEmpty()) {
        caminho_.clear();
        SetPicture(GFigura());
        estado_ = 2;
        PassosDeMudanca();
        scrV_->setEnabled(false);
        scrH_->setEnabled(false);
        AtualizaMenus();
        return;
    }
    // A mistyped or vanished name must not remove what is stored.
    if (!QFileInfo(New_Name).isFile())
        throw GErro(53, QString::fromLatin1(kOrigem),
                    Texto(1251, QStringLiteral("Arquivo não encontrado")) + QStringLiteral(": ") + New_Name);
    if (!mediaFilter_.isEmpty() && !mediaFilter_.contains(New_Name.toUpper().right(3)))
        throw GErro(481, QString::fromLatin1(kOrigem),
                    Texto(1221, QStringLiteral("Tipo de arquivo não aceito")));
    GFigura figura;
    const bool comoFigura = TipoEhFigura(TipoMidia(New_Name)) && displayImages_;
    if (comoFigura) {
        figura = GFigura::DeArquivo(New_Name);
        const QString ext = New_Name.right(4).toUpper();
        if (figura.isNull() && ext != QLatin1String(".WMF") && ext != QLatin1String(".EMF"))
            throw GErro(481, QString::fromLatin1(kOrigem), QStringLiteral("Figura inválida: ") + New_Name);
    }
    caminho_ = New_Name;
    estado_ = 3;
    if (!figura.isNull()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SetPicture(figura);
        QApplication::restoreOverrideCursor();
    } else {
        MostraComoIcone();
    }
    AtualizaMenus();
    PassosDeMudanca();
}

void GCpMM::SaveMedia() {
    FonteMidia& f = Fonte();
    if (estado_ == 2) {
        f.GravaColuna(dataField_, QVariant(QMetaType::fromType<QByteArray>()));
    } else if (!caminho_.isEmpty() && QFileInfo(caminho_).isFile()) {
        QFile arquivo(caminho_);
        if (!arquivo.open(QIODevice::ReadOnly))
            throw GErro(75, QString::fromLatin1(kOrigem),
                        arquivo.errorString() + QStringLiteral(": ") + caminho_);
        const qint64 tamanho = arquivo.size();
        if (tamanho > 0) {
            QByteArray valor;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            try {
                CodificaMidia(
                    caminho_, tamanho,
                    [&](qint64 inicio, qint64 quantos) {
                        arquivo.seek(inicio);
                        return arquivo.read(quantos);
                    },
                    [&](const QByteArray& pedaco) { valor.append(pedaco); });
            } catch (...) {
                QApplication::restoreOverrideCursor();
                throw;
            }
            QApplication::restoreOverrideCursor();
            f.GravaColuna(dataField_, valor);
        }
    }
    AtualizaMenus();
}

bool GCpMM::SaveWithUpdate() {
    QString falha;
    try {
        FonteMidia& f = Fonte();
        f.PreparaEdicao();
        SaveMedia();
        f.Atualiza();
        return true;
    } catch (const GErro& e) {
        falha = e.Descricao() + QStringLiteral(" (") + QString::number(e.Numero()) + QLatin1Char(')');
    } catch (const std::exception& e) {
        falha = QString::fromUtf8(e.what());
    }
    botSalva_->setEnabled(true);
    botCancela_->setEnabled(true);
    interacao_.Aviso(this, falha, TituloAviso(), kIconeCritico);
    return false;
}

void GCpMM::LoadMedia(const QString& NomeMidia) {
    caminho_ = NomeMidia;
    // A file handed in is new media even after a removal, so the save below stores it.
    estado_ = 3;
    SaveMedia();
    ShowMedia();
}

void GCpMM::LoadMedia(const GFigura& figura) {
    SetPicture(figura);
    const QString arquivo = PastaTemporaria() + QStringLiteral("PicTemp.bmp");
    QFile::remove(arquivo);
    if (figura.isNull() || !figura.Pixmap.save(arquivo, "BMP"))
        throw GErro(75, QString::fromLatin1(kOrigem), QStringLiteral("Não foi possível gravar ") + arquivo);
    LoadMedia(arquivo);
}

bool GCpMM::CopiaPara(const QString& destino, bool privado) {
    bool nula = true;
    QByteArray coluna;
    try {
        coluna = LeColunaBytes(&nula);
    } catch (const GErro&) {
        return false;
    }
    if (nula) return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        GravaMidiaEmArquivo(coluna, destino, privado);
    } catch (const GErro& e) {
        QApplication::restoreOverrideCursor();
        interacao_.Aviso(this,
                         Texto(1202, QStringLiteral("Não foi possível gravar o arquivo. Erro nº ")) +
                             QString::number(e.Numero()) + QStringLiteral("\r\n") +
                             Texto(1203, QStringLiteral("Verifique a pasta e as permissões de gravação.")),
                         TituloAviso(), kIconeCritico);
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

bool GCpMM::ExportMedia(const QString& NomeMidia) {
    const QString destino = NomeMidia.isEmpty() ? caminho_ : NomeMidia;
    if (destino.isEmpty()) return false;
    return CopiaPara(destino, destino.startsWith(PastaTemporaria()));
}

void GCpMM::PopMenu() {
    if (whatsThisHelpID_ == -1 || locked_) return;
    interacao_.MostraMenu(this, m_Opcoes_);
}

void GCpMM::Avisa(int texto, int icone, const QString& extra) {
    interacao_.Aviso(this, Texto(texto) + extra, TituloAviso(), icone);
}

void GCpMM::ExecutaOpcao(int indice) {
    if (ocupado_) return;
    if (indice != 4) {
        short opt = static_cast<short>(indice), tipo = -2;
        bool cancela = false;
        emit OptionSelected(opt, tipo, cancela);
        if (cancela) return;
    }
    QPointer<GCpMM> vivo(this);
    try {
        switch (indice) {
        case 0:
            AbreComPrograma();
            break;
        case 2:
            CarregaArquivo();
            break;
        case 3:
            SelecionaFonte();
            break;
        case 4:
            if (cboTipo_->currentIndex() <= 0)
                DigitalizaBMP();
            else
                DigitalizaJPG(cboTipo_->currentIndex() - 1);
            break;
        case 5:
            DisplayMidia(QString());
            break;
        case 7:
            Imprime();
            break;
        case 8:
            Exporta();
            break;
        case 9:
            SetStretch(!stretch_);
            m_opc_[9]->setText(stretch_ ? Texto(1206, QStringLiteral("Imagem &parcial"))
                                        : Texto(1207, QStringLiteral("Imagem &inteira")));
            chkMM_[9]->setChecked(!stretch_);
            break;
        case 10:
            if (maximizado_) {
                m_opc_[10]->setText(Texto(1218, QStringLiteral("&Maximizar")));
                RestauraFigura();
            } else {
                m_opc_[10]->setText(Texto(1208, QStringLiteral("&Restaurar")));
                MaximizaFigura();
            }
            break;
        case 12:
            SetToolBarVisible(!toolBarVisible_);
            break;
        case 13:
            SetDisplayImages(!displayImages_);
            ShowMedia();
            break;
        default:
            break;
        }
    } catch (const GErro& e) {
        if (vivo && e.Numero() == 481) Avisa(1221, kIconeInformacao);
    }
    if (vivo) AtualizaMenus();
}

void GCpMM::CarregaArquivo() {
    const QString arquivo = interacao_.EscolheArquivo(
        parentWidget() ? parentWidget() : this, Texto(1204, QStringLiteral("Carregar")), filtroDialogo_);
    if (arquivo.isEmpty()) return;
    DisplayMidia(arquivo);
}

void GCpMM::Imprime() {
    if (!interacao_.Pergunta(this, Texto(1226, QStringLiteral("Imprimir a imagem?")), TituloAviso())) return;
    QPainter pintor(&ImpressoraPrograma());
    pintor.drawPixmap(0, 0, figura_.Pixmap);
    pintor.end();
}

void GCpMM::Exporta() {
    const QString nome = NomeSemPasta(caminho_);
    for (;;) {
        QString pasta =
            interacao_.EscolhePasta(parentWidget() ? parentWidget() : this,
                                    Texto(1205, QStringLiteral("Exportar ")) + nome + QStringLiteral("..."));
        if (pasta.isEmpty()) return;
        if (!pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
        const QString destino = pasta + NomeArquivoSeguro(nome);
        if (QFileInfo::exists(destino) &&
            !interacao_.Pergunta(this, Texto(1228, QStringLiteral("O arquivo já existe. Substituir?")),
                                 TituloAviso()))
            continue;
        CopiaPara(destino, false);
        return;
    }
}

void GCpMM::AbreComPrograma() {
    if (caminho_.isEmpty() || !CopiaPara(caminho_, true)) return;
    // The copy is owner-only and never executable; types that run as programs are not handed over.
    if (TipoExecutavel(caminho_)) {
        QFile::remove(caminho_);
        Avisa(1247, kIconeExclamacao);
        return;
    }
    const QString arquivo = caminho_;
    const QDateTime antes = Modificacao(arquivo);
    QPointer<GCpMM> vivo(this);
    ocupado_ = true;
    m_opc_[0]->setEnabled(false);
    botMM_[0]->setEnabled(false);
    short estado = 1;
    emit OpenMedia(estado);
    const bool aberto = interacao_.AbreUrl(QUrl::fromLocalFile(arquivo));
    if (aberto)
        interacao_.AguardaEdicao(
            this, Texto(1248, QStringLiteral("Editando em outro programa. Pressione Concluído ao terminar.")),
            TituloAviso(), Texto(1249, QStringLiteral("&Concluído")));
    else if (vivo)
        Avisa(1250, kIconeExclamacao);
    if (!vivo) return;
    ocupado_ = false;
    if (aberto && QFileInfo::exists(arquivo) && Modificacao(arquivo) != antes) {
        caminho_ = arquivo;
        if (TipoEhFigura(TipoMidia(arquivo)) && displayImages_ && !CarregaComoFigura(arquivo))
            MostraComoIcone();
        // The edited file is new media to be stored by the next save.
        estado_ = 3;
        PassosDeMudanca();
    } else {
        QFile::remove(arquivo);
    }
    estado = 2;
    emit OpenMedia(estado);
    if (!vivo) return;
    AtualizaMenus();
    if (QWidget* w = window()) w->activateWindow();
}

void GCpMM::SelecionaFonte() {
    QStringList nomes;
    for (const DispositivoEscaner& d : Escaner::Dispositivos(true))
        nomes << d.Nome;
    escanerDisponivel_ = !nomes.isEmpty();
    if (nomes.isEmpty()) {
        AtualizaMenus();
        return;
    }
    const QString escolha = interacao_.EscolheFonte(this, Texto(1252, QStringLiteral("Selecionar fonte")),
                                                    nomes, Escaner::Fonte());
    if (!escolha.isEmpty()) Escaner::DefineFonte(escolha);
}

bool GCpMM::EscolheDigitalizacao(int qualidade) {
    short opt = 4, tipo = static_cast<short>(qualidade == 0 ? -1 : qualidade);
    bool cancela = false;
    emit OptionSelected(opt, tipo, cancela);
    return !cancela;
}

void GCpMM::DigitalizaBMP() {
    if (ocupado_ || !EscolheDigitalizacao(0)) return;
    qualidade_ = 0;
    cboTipo_->setCurrentIndex(0);
    Digitaliza();
}

void GCpMM::DigitalizaJPG(int entrada) {
    if (ocupado_ || entrada < 0 || entrada > 4) return;
    qualidade_ = entrada * 20 + 10;
    if (!EscolheDigitalizacao(qualidade_)) return;
    cboTipo_->setCurrentIndex(entrada + 1);
    Digitaliza();
}

void GCpMM::Digitaliza() {
    const QString anterior = caminho_;
    const QString pasta = PastaTemporaria();
    int n = 1;
    while (QFileInfo::exists(pasta + QStringLiteral("Pic%1.BMP").arg(n)))
        ++n;
    const QString bmp = pasta + QStringLiteral("Pic%1.BMP").arg(n);
    QPointer<GCpMM> vivo(this);
    ocupado_ = true;
    QString erro;
    const bool adquirido = Escaner().AdquireParaArquivo(bmp, &erro);
    if (!vivo) return;
    ocupado_ = false;
    if (!adquirido || !QFileInfo(bmp).isFile()) {
        caminho_ = anterior;
        Avisa(1224, kIconeCritico);
        return;
    }
    if (!CarregaComoFigura(bmp)) {
        QFile::remove(bmp);
        caminho_ = anterior;
        Avisa(1224, kIconeCritico);
        return;
    }
    caminho_ = bmp;
    if (qualidade_ != 0) {
        // Converted first: the bitmap goes only once its JPEG exists, else it stays the scan.
        caminho_ = bmp.left(bmp.size() - 3) + QStringLiteral("jpg");
        if (BMPparaJPG()) {
            QFile::remove(bmp);
            CarregaComoFigura(caminho_);
        } else {
            caminho_ = bmp;
        }
    }
    estado_ = 3;
    if (!displayImages_) {
        SetPicture(GFigura());
        MostraComoIcone();
    }
    PassosDeMudanca();
    AtualizaMenus();
}

bool GCpMM::BMPparaJPG() {
    bool gravado = false;
    if (!figura_.isNull()) {
        IntelJpg jpg;
        jpg.Aviso = [](const QString&) {};
        jpg.CreateFromPicture(figura_.Pixmap.toImage());
        gravado = jpg.SaveJPG(caminho_, qualidade_);
    }
    if (!gravado) Avisa(1222, kIconeExclamacao);
    return gravado;
}

void GCpMM::ArgumentosMouse(QObject* origem, QMouseEvent* e, short& botao, short& shift, float& x, float& y) {
    QPointF p = e->position();
    if (auto* w = qobject_cast<QWidget*>(origem); w && w != this) p = w->mapTo(this, p.toPoint());
    botao = BotaoVirtual(e->type() == QEvent::MouseMove ? e->buttons() : Qt::MouseButtons(e->button()));
    shift = static_cast<short>(ShiftVK(e->modifiers()));
    x = static_cast<float>(p.x() * TwipsPorPixelX());
    y = static_cast<float>(p.y() * TwipsPorPixelY());
}

bool GCpMM::eventFilter(QObject* objeto, QEvent* evento) {
    const bool area =
        objeto == pic0_ || objeto == pic1_ || objeto == img_ || objeto == imgIcone_ || objeto == labNomeMM_;
    const bool legenda = objeto == lab_ || objeto == shp_;
    if (!area && !legenda) return QWidget::eventFilter(objeto, evento);
    short b = 0, s = 0;
    float x = 0, y = 0;
    switch (evento->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(evento);
        if (area && me->button() == Qt::RightButton) PopMenu();
        ArgumentosMouse(objeto, me, b, s, x, y);
        setFocus(Qt::MouseFocusReason);
        emit MouseDown(b, s, x, y);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(evento);
        ArgumentosMouse(objeto, me, b, s, x, y);
        emit MouseUp(b, s, x, y);
        if (area && qobject_cast<QWidget*>(objeto)->rect().contains(me->position().toPoint())) emit Click();
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (area) emit DblClick();
        return true;
    case QEvent::MouseMove:
        ArgumentosMouse(objeto, static_cast<QMouseEvent*>(evento), b, s, x, y);
        emit MouseMove(b, s, x, y);
        return true;
    default:
        return QWidget::eventFilter(objeto, evento);
    }
}

void GCpMM::mouseReleaseEvent(QMouseEvent* e) {
    short b = 0, s = 0;
    float x = 0, y = 0;
    ArgumentosMouse(this, e, b, s, x, y);
    emit MouseUp(b, s, x, y);
}

void GCpMM::mouseMoveEvent(QMouseEvent* e) {
    short b = 0, s = 0;
    float x = 0, y = 0;
    ArgumentosMouse(this, e, b, s, x, y);
    emit MouseMove(b, s, x, y);
}

} // namespace zorv
