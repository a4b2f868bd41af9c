/*
 * Shows, lays out and stores the media field's content. ShowMedia reads the data column, writes
 * pictures to a temporary file to decode them, and shows either the picture or a type icon with
 * the name; DisplayMidia and the scan and edit commands set a new file as pending media, and
 * SaveMedia encodes that file into the column. estado_ tracks the content: 0 empty, 1 shown from
 * the record, 2 removal pending, 3 new file pending. Layout converts the widgets' sizes to twips,
 * hands them to CalculaLayoutMidia and places every part from its result; AtualizaMenus re-derives
 * every command's enabled state and text after each change.
 */
#include "GCpMM.h"
#include "GCpMMInterno.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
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
#include "ArquivoAtomico.h"
#include "ArquivoEmUso.h"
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
using namespace gcpmm;

bool GCpMM::EscanerDisponivel() {
    // Scanners are looked for once the program runs, never in a form being designed.
    if (DiretorioVazio()) return false;
    // Queried once while unknown and cached afterwards; SelecionaFonte also updates the cache.
    if (!escanerDisponivel_) escanerDisponivel_ = Escaner::Disponivel();
    return *escanerDisponivel_;
}

bool GCpMM::ImagemTemFigura() const {
    return !figura_.isNull();
}

// True only for media shown from the record (state 1), since opening and exporting copy from the
// column; a picture type needs its picture or icon, other types the icon.
bool GCpMM::TemMidia() const {
    const bool figura = TipoEhFigura(TipoMidia(caminho_));
    const bool temIcone = imgIcone_->pixmap().isNull() == false;
    return (figura ? (ImagemTemFigura() || temIcone) : temIcone) && estado_ == 1;
}

void GCpMM::AtualizaMenus() {
    // Suffix like ": name.jpg" appended to command captions, empty with no working file.
    const QString s = caminho_.isEmpty() ? QString() : QStringLiteral(": ") + NomeSemPasta(caminho_);
    m_opc_[2]->setEnabled(editable_);
    // Scanning yields BMP or JPEG, so it needs a filter that is empty or admits one of them.
    const bool filtroAceita = mediaFilter_.isEmpty() || mediaFilter_.contains(QLatin1String("BMP")) ||
                              mediaFilter_.contains(QLatin1String("JPG"));
    m_opc_[4]->setEnabled(editable_ && filtroAceita && EscanerDisponivel());
    const bool temMidia = TemMidia();
    m_opc_[0]->setText(Texto(1209, QStringLiteral("&Abrir...")) + s);
    m_opc_[8]->setText(Texto(1216, QStringLiteral("&Exportar")) + s);
    m_opc_[0]->setEnabled(temMidia);
    m_opc_[8]->setEnabled(temMidia);
    // Printing, stretch and maximise apply to pictures only; for other types maximise stays
    // enabled just to restore a maximised control.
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
    // Toolbar buttons mirror the enabled state of the menu option with the same index, and the
    // quality combo follows the scan button.
    for (int i : {0, 2, 4, 5, 7, 8})
        botMM_[i]->setEnabled(m_opc_[i]->isEnabled());
    chkMM_[9]->setEnabled(m_opc_[9]->isEnabled());
    chkMM_[10]->setEnabled(m_opc_[10]->isEnabled());
    cboTipo_->setEnabled(botMM_[4]->isEnabled());
}

void GCpMM::AtualizaCaptionForma() {
    lab_->setVisible(!caption_.isEmpty());
    // The shape is shown only with a caption and at least one fill style other than 1.
    const bool mostraFoco = !caption_.isEmpty() && (fillStyleOnFocus_ != 1 || fillStyleNoFocus_ != 1);
    shp_->setVisible(mostraFoco);
    // The shape is what shows the focus: without it Tab passes the control by, and only a click
    // gives it the focus.
    ParadaTab(this, mostraFoco);
}

void GCpMM::AtualizaFoco(bool comFoco) {
    foco_ = comFoco;
    if (comFoco)
        shp_->DefinePreenchimento(colorOnFocus_, fillStyleOnFocus_);
    else
        shp_->DefinePreenchimento(colorNoFocus_, fillStyleNoFocus_);
}

void GCpMM::AtualizaBarras() {
    // Scroll bars only when the image is not stretched and ScrollBars is on.
    const bool barras = !stretch_ && scrollBars_;
    scrV_->setVisible(barras);
    scrH_->setVisible(barras);
    bot_->setVisible(barras);
}

void GCpMM::Layout() {
    // resize below fires resizeEvent, which calls Layout again; the flag stops that reentry. A
    // null pic0_ means the children are not built yet.
    if (emLayout_ || !pic0_) return;
    emLayout_ = true;
    const int tx = TwipsPorPixelX(), ty = TwipsPorPixelY();
    EntradaLayoutMidia e;
    e.tpx = tx;
    e.tpy = ty;
    // Sizes go to the calculation in twips: a 200 px width at 15 twips per pixel is 3000.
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

    // The calculation may require another control size; the resulting resize is absorbed by the
    // reentry guard.
    if (s.controle != e.controle) resize(PixelsX(s.controle.width()), PixelsY(s.controle.height()));
    if (toolBarVisible_) picTools_->setGeometry(RetanguloEmPixels(s.toolbar));
    pic0_->setGeometry(RetanguloEmPixels(s.area));
    pic1_->setGeometry(RetanguloEmPixels(s.interna));
    if (e.temCaption) {
        lab_->setGeometry(RetanguloEmPixels(s.caption));
        shp_->setGeometry(RetanguloEmPixels(s.forma));
        // The shape goes under every sibling and the label above it, so the caption is drawn over
        // its shape.
        shp_->lower();
        lab_->raise();
        lab_->update();
    }
    // Without bars the image is scaled to its box; with bars it keeps its size and scrolls.
    img_->setScaledContents(!s.barras);
    img_->setGeometry(RetanguloEmPixels(s.imagem));
    if (s.barras) {
        scrV_->setGeometry(RetanguloEmPixels(s.barraV));
        scrH_->setGeometry(RetanguloEmPixels(s.barraH));
        bot_->setGeometry(RetanguloEmPixels(s.canto));
        const auto aplica = [](QScrollBar* b, const BarraLayoutMidia& d) {
            // Each layout scrolls back to the origin before the new range applies.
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
        // Large when the inner height exceeds 480 twips plus the name's height: at 15 twips per
        // pixel with a 16 px name, above 48 px.
        const bool grande = pic1_->height() * ty > 480 + nomeAltura * ty;
        const int lado = grande ? 32 : 16;
        // The icon is kept as a property so it can be redrawn at either size without losing
        // sharpness.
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
            // The small icon sits 15 twips from the left edge.
            imgIcone_->move(PixelsX(15), (h - lado) / 2);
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
    // The corner button between the bars takes the picture's cursor.
    bot_->setCursor(pic1_->cursor());
    Layout();
}

void GCpMM::Refresh() {
    // A maximised control is refitted to its container without overwriting the place saved for
    // restoring.
    if (maximizado_) Maximiza(false);
    Layout();
}

void GCpMM::Maximiza(bool guardaLugar) {
    QWidget* dono = parentWidget();
    if (!dono) return;
    // The saved geometry is what RestauraFigura returns to.
    if (guardaLugar) lugarSalvo_ = geometry();
    const QRect interno = dono->contentsRect();
    // The container's contents size is used, or its whole size when that is empty; the control
    // always goes to (0,0).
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
    // Without a saved place the geometry stays as it is.
    if (lugarSalvo_.isValid()) setGeometry(lugarSalvo_);
    Layout();
}

void GCpMM::SetPicture(const GFigura& figura) {
    QWidget* dono = parentWidget();
    // Only for a parent named FRMMM in any case, when stretched and with a positive picture width,
    // which the ratio below divides by.
    if (dono && dono->objectName().toUpper() == QLatin1String("FRMMM") && stretch_ && !figura.isNull() &&
        figura.Largura() > 0) {
        // The media window takes the picture's proportions.
        const int tx = TwipsPorPixelX();
        const qint64 largura = qint64(dono->width()) * tx;
        // Height in twips is width times picture aspect plus 560 and the toolbar: a 400 px parent
        // at 15 twips per pixel is 6000 twips, and an 800×600 picture gives 4500 + 560 = 5060.
        // 64-bit math keeps the product from overflowing.
        const qint64 altura =
            largura * figura.Altura() / figura.Largura() + 560 + (toolBarVisible_ ? kAlturaToolbar : 0);
        dono->resize(dono->width(), PixelsY(int(altura)));
    }
    figura_ = figura;
    img_->setPixmap(figura.Pixmap);
    // A picture replaces any icon and name, so the icon branch of Layout stops.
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
    // The type is judged by extension only; the file need not exist.
    const QMimeType tipo = db.mimeTypeForFile(caminho_, QMimeDatabase::MatchExtension);
    QIcon icone = QIcon::fromTheme(tipo.iconName(), QIcon::fromTheme(tipo.genericIconName()));
    // A theme icon, then its generic one, then the platform's plain file icon.
    if (icone.isNull()) icone = QFileIconProvider().icon(QFileIconProvider::File);
    labNomeMM_->setText(NomeSemPasta(caminho_));
    imgIcone_->setProperty("icone", QVariant::fromValue(icone));
    imgIcone_->setPixmap(icone.pixmap(32, 32));
    // The picture is dropped, so ImagemTemFigura reports false while the icon shows.
    figura_ = GFigura();
    img_->clear();
    img_->hide();
    imgIcone_->show();
    labNomeMM_->show();
    Layout();
}

bool GCpMM::CarregaComoFigura(const QString& caminho) {
    const GFigura f = GFigura::DeArquivo(caminho);
    // A null result means no reader decodes the file; callers fall back to the icon.
    if (f.isNull()) return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetPicture(f);
    QApplication::restoreOverrideCursor();
    return true;
}

void GCpMM::ShowMedia() {
    // The working file is set again from the column: a copy or scan of the field's own is done
    // (unless the desktop's program still has it open).
    if (!ocupado_) DescartaCopia(caminho_);
    try {
        caminho_.clear();
        bool nula = true;
        const QByteArray coluna = LeColunaBytes(&nula);
        // A null column leaves caminho_ empty; otherwise the stored name, made file-safe, inside
        // the temporary folder.
        if (!nula) caminho_ = PastaTemporaria() + NomeArquivoSeguro(LeMidia(coluna).Nome);
        if (!caminho_.isEmpty()) {
            estado_ = 1;
            bool mostrada = false;
            if (TipoEhFigura(TipoMidia(caminho_)) && displayImages_) {
                // The decoded file is removed at once; caminho_ still names it for the menus and
                // the copy commands.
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
        // A column of at most one byte counts as no media; when there is a name, caminho_ is set
        // to its working path as well.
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
    // Save and cancel are enabled because the field now differs from the record.
    botSalva_->setEnabled(true);
    botCancela_->setEnabled(true);
    Layout();
}

void GCpMM::DisplayMidia(const QString& New_Name) {
    // An empty name removes the media: state 2, so the next save writes a null column.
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
    // Reading the live database (or a file of it) would drop the program's locks on it.
    if (ArquivoTravadoPeloProcesso(New_Name))
        throw GErro(kErroArquivoEmUsoMidia, QString::fromLatin1(kOrigem),
                    CarregaResStringParam(kTextoArquivoEmUsoMidia, QStringList{New_Name}));
    // The filter is matched against the last three characters in upper case: "foto.jpeg" is
    // checked as "PEG".
    if (!mediaFilter_.isEmpty() && !mediaFilter_.contains(New_Name.toUpper().right(3)))
        throw GErro(481, QString::fromLatin1(kOrigem),
                    Texto(1221, QStringLiteral("Tipo de arquivo não aceito")));
    GFigura figura;
    const bool comoFigura = TipoEhFigura(TipoMidia(New_Name)) && displayImages_;
    if (comoFigura) {
        figura = GFigura::DeArquivo(New_Name);
        const QString ext = New_Name.right(4).toUpper();
        // Metafiles are let through undecoded and shown as their icon; any other picture that
        // fails to decode is refused.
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
    // A pending removal writes a null byte array; otherwise an existing file is encoded, and a
    // missing file or empty path writes nothing.
    if (estado_ == 2) {
        f.GravaColuna(dataField_, QVariant(QMetaType::fromType<QByteArray>()));
    } else if (!caminho_.isEmpty() && QFileInfo(caminho_).isFile()) {
        if (ArquivoTravadoPeloProcesso(caminho_))
            throw GErro(kErroArquivoEmUsoMidia, QString::fromLatin1(kOrigem),
                        CarregaResStringParam(kTextoArquivoEmUsoMidia, QStringList{caminho_}));
        QFile arquivo(caminho_);
        if (!arquivo.open(QIODevice::ReadOnly))
            throw GErro(75, QString::fromLatin1(kOrigem),
                        arquivo.errorString() + QStringLiteral(": ") + caminho_);
        const qint64 tamanho = arquivo.size();
        // An empty file leaves the column as it was.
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
                // The wait cursor is restored before the error goes on, so it never stays set.
                QApplication::restoreOverrideCursor();
                throw;
            }
            QApplication::restoreOverrideCursor();
            f.GravaColuna(dataField_, valor);
        }
    }
    AtualizaMenus();
}

// Prepares the record, stores the media and updates it; on failure save and cancel stay enabled
// for a retry and the error, with its number, is shown.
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
    // Showing from the column again confirms what was stored, and discards a working copy inside
    // the temporary folder.
    ShowMedia();
}

void GCpMM::LoadMedia(const GFigura& figura) {
    QByteArray bmp;
    QBuffer buffer(&bmp);
    // The picture is encoded to BMP in memory first, so a failure leaves no file behind.
    if (figura.isNull() || !buffer.open(QIODevice::WriteOnly) || !figura.Pixmap.save(&buffer, "BMP"))
        throw GErro(75, QString::fromLatin1(kOrigem), QStringLiteral("A figura não pode ser gravada em BMP"));
    // The picture is stored from a bitmap file of the field's own, written whole or not at all.
    const QString arquivo = PastaTemporaria() + QStringLiteral("PicTemp.bmp");
    if (QString erro; !GravaArquivoAtomico(arquivo, bmp, 0600, &erro))
        throw GErro(75, QString::fromLatin1(kOrigem), erro);
    try {
        LoadMedia(arquivo);
    } catch (...) {
        // Not stored: the field shows what the record holds, and the file goes with the change.
        ShowMedia();
        throw;
    }
}

// Writes the stored column to destino; false when the column cannot be read, is null, or the write
// fails, the last with a warning.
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
        // The writer's message: which file and why (a file of the live database named as such).
        interacao_.Aviso(this, e.Descricao(), TituloAviso(),
                         RecusaGravacao(destino) ? kIconeExclamacao : kIconeCritico);
        return false;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

bool GCpMM::ExportMedia(const QString& NomeMidia) {
    const QString destino = NomeMidia.isEmpty() ? caminho_ : NomeMidia;
    if (destino.isEmpty()) return false;
    // An empty name exports to the working path; a destination inside the temporary folder is
    // written private.
    return CopiaPara(destino, destino.startsWith(PastaTemporaria()));
}

void GCpMM::PopMenu() {
    // No menu while locked or when whatsThisHelpID_ is -1.
    if (whatsThisHelpID_ == -1 || locked_) return;
    interacao_.MostraMenu(this, m_Opcoes_);
}

void GCpMM::Avisa(int texto, int icone, const QString& extra) {
    // extra is appended unchanged, so it carries its own separator, as ComMotivo provides.
    interacao_.Aviso(this, Texto(texto) + extra, TituloAviso(), icone);
}

void GCpMM::DescartaCopia(const QString& caminho) {
    // Only files inside the control's own temporary folder are removed; the separator keeps a
    // sibling folder sharing its prefix out, and a user's own file is never touched.
    if (pasta_ && !caminho.isEmpty() && caminho.startsWith(pasta_->path() + QLatin1Char('/')))
        QFile::remove(caminho);
}

} // namespace zorv
