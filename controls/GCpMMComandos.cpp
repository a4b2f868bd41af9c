/*
 * Runs the media field's menu commands and turns mouse events on its inner widgets into the
 * control's own events. ExecutaOpcao maps an option index to the routines here: loading a file,
 * opening the stored media in the desktop's program, choosing a scanner source, scanning to BMP or
 * JPEG, printing, exporting, and toggling stretch, maximise, toolbar and image display. The
 * ocupado_ flag is set while the desktop's program or the scanner has control, and commands
 * started meanwhile return at once. Mouse positions are reported in twips, relative to the
 * control, whichever child received the event.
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
#include "ArquivoAtomico.h"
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
namespace {

// File modification time, compared before and after an outside edit to tell whether the file was
// saved.
QDateTime Modificacao(const QString& caminho) {
    return QFileInfo(caminho).fileTime(QFileDevice::FileModificationTime);
}

// The reason on a line of its own after a message, when there is one.
QString ComMotivo(const QString& motivo) {
    return motivo.isEmpty() ? QString() : QLatin1Char('\n') + motivo;
}

} // namespace

// Every option except scanning first emits OptionSelected with tipo -2, and a listener setting
// cancela stops it; AtualizaMenus runs afterwards whether or not the command failed.
void GCpMM::ExecutaOpcao(int indice) {
    if (ocupado_) return;
    // Scanning asks through EscolheDigitalizacao instead, with the chosen quality as tipo, so
    // listeners are not asked twice.
    if (indice != 4) {
        short opt = static_cast<short>(indice), tipo = -2;
        bool cancela = false;
        emit OptionSelected(opt, tipo, cancela);
        if (cancela) return;
    }
    // Slots and dialogs reached from a command can destroy the control; once vivo is null, no
    // member is touched.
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
            // Combo index 0 is a bitmap; index k from 1 up is JPEG entry k-1, e.g. index 3 gives
            // entry 2, quality 50.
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
            // The caption names the next action: while stretched the option offers the partial
            // image.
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
        // Error 481 shows text 1221 and the in-use error shows its own description; a GErro with
        // any other number ends the command with no message.
        if (vivo && e.Numero() == 481) Avisa(1221, kIconeInformacao);
        if (vivo && e.Numero() == kErroArquivoEmUsoMidia)
            interacao_.Aviso(this, e.Descricao(), TituloAviso(), kIconeExclamacao);
    }
    if (vivo) AtualizaMenus();
}

// An empty name means the dialog was cancelled and nothing changes.
void GCpMM::CarregaArquivo() {
    const QString arquivo = interacao_.EscolheArquivo(
        parentWidget() ? parentWidget() : this, Texto(1204, QStringLiteral("Carregar")), filtroDialogo_);
    if (arquivo.isEmpty()) return;
    DisplayMidia(arquivo);
}

void GCpMM::Imprime() {
    if (!interacao_.Pergunta(this, Texto(1226, QStringLiteral("Imprimir a imagem?")), TituloAviso(), false))
        return;
    // The job is named after the file name without its folder; an unstarted job ends here
    // silently.
    const TrabalhoImpressao trabalho(NomeSemPasta(caminho_));
    if (!trabalho.Iniciado()) return;
    QPainter pintor(&ImpressoraPrograma());
    // A job that could not start wrote nothing: a file already under the name is not its own.
    if (!pintor.isActive()) return;
    // The pixmap is drawn unscaled at the page origin.
    pintor.drawPixmap(0, 0, figura_.Pixmap);
    pintor.end();
    // An empty string means the print output was completed.
    if (const QString erro = ConcluiArquivoImpressao(ImpressoraPrograma()); !erro.isEmpty())
        interacao_.Aviso(this, erro, TituloAviso(), kIconeExclamacao);
}

void GCpMM::Exporta() {
    const QString nome = NomeSemPasta(caminho_);
    // Declining to overwrite goes back to the folder choice; an empty folder ends the export.
    for (;;) {
        QString pasta =
            interacao_.EscolhePasta(parentWidget() ? parentWidget() : this,
                                    Texto(1205, QStringLiteral("Exportar ")) + nome + QStringLiteral("..."));
        if (pasta.isEmpty()) return;
        if (!pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
        const QString destino = pasta + NomeArquivoSeguro(nome);
        if (QFileInfo::exists(destino) &&
            !interacao_.Pergunta(this, Texto(1228, QStringLiteral("O arquivo já existe. Substituir?")),
                                 TituloAviso(), true))
            continue;
        // Written with privado false, unlike the working copy opened in the desktop's program.
        CopiaPara(destino, false);
        return;
    }
}

// The stored column is written to the working path, opened in the desktop's program, and taken
// back as new media only if the file was modified meanwhile.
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
    // Marked busy and the open command disabled so it cannot be started again while the outside
    // edit is pending.
    ocupado_ = true;
    m_opc_[0]->setEnabled(false);
    botMM_[0]->setEnabled(false);
    // OpenMedia is emitted with 1 before the hand-over and with 2 after it, on every path that
    // reaches the end.
    short estado = 1;
    emit OpenMedia(estado);
    const bool aberto = interacao_.AbreUrl(QUrl::fromLocalFile(arquivo));
    // AguardaEdicao blocks until the user presses Done, since the outside program gives no signal
    // of its own.
    if (aberto)
        interacao_.AguardaEdicao(
            this, Texto(1248, QStringLiteral("Editando em outro programa. Pressione Concluído ao terminar.")),
            TituloAviso(), Texto(1249, QStringLiteral("&Concluído")));
    else if (vivo)
        Avisa(1250, kIconeExclamacao);
    if (!vivo) return;
    ocupado_ = false;
    // A file removed or left untouched is discarded; only a changed one becomes pending media in
    // state 3.
    if (aberto && QFileInfo::exists(arquivo) && Modificacao(arquivo) != antes) {
        caminho_ = arquivo;
        // A picture that no longer decodes is shown as icon and name.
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
    // Slots of OpenMedia may destroy the control, so it is checked again.
    if (!vivo) return;
    AtualizaMenus();
    if (QWidget* w = window()) w->activateWindow();
}

void GCpMM::SelecionaFonte() {
    QStringList nomes;
    // Devices are listed fresh each time, and the result also updates the cached scanner
    // availability.
    for (const DispositivoEscaner& d : Escaner::Dispositivos(true))
        nomes << d.Nome;
    escanerDisponivel_ = !nomes.isEmpty();
    // With no device the menus are refreshed so the scan command goes disabled.
    if (nomes.isEmpty()) {
        AtualizaMenus();
        return;
    }
    const QString escolha = interacao_.EscolheFonte(this, Texto(1252, QStringLiteral("Selecionar fonte")),
                                                    nomes, Escaner::Fonte());
    // An empty choice means cancelled; the current source stays.
    if (!escolha.isEmpty()) Escaner::DefineFonte(escolha);
}

bool GCpMM::EscolheDigitalizacao(int qualidade) {
    // Quality 0 is a bitmap and reported as tipo -1; otherwise tipo is the JPEG quality.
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
    // Entries 0 to 4 give qualities 10, 30, 50, 70 and 90; entry 2 gives 50.
    qualidade_ = entrada * 20 + 10;
    if (!EscolheDigitalizacao(qualidade_)) return;
    cboTipo_->setCurrentIndex(entrada + 1);
    Digitaliza();
}

void GCpMM::Digitaliza() {
    const QString anterior = caminho_;
    const QString pasta = PastaTemporaria();
    // Picks the first free PicN.BMP in the temporary folder: with Pic1 and Pic2 present, Pic3.BMP.
    int n = 1;
    while (QFileInfo::exists(pasta + QStringLiteral("Pic%1.BMP").arg(n)))
        ++n;
    const QString bmp = pasta + QStringLiteral("Pic%1.BMP").arg(n);
    QPointer<GCpMM> vivo(this);
    ocupado_ = true;
    QString erro;
    // The scanner call blocks, and the control may be gone when it returns.
    const QByteArray pagina = Escaner().AdquireBitmap(&erro);
    if (!vivo) return;
    // The page is the program's own file: owner-only, whole or not there, and a failure says why.
    const bool adquirido = !pagina.isEmpty() && GravaArquivoAtomico(bmp, pagina, 0600, &erro);
    ocupado_ = false;
    // On failure the earlier working path is restored, so the field keeps what it showed.
    if (!adquirido || !QFileInfo(bmp).isFile()) {
        caminho_ = anterior;
        Avisa(1224, kIconeCritico, ComMotivo(erro));
        return;
    }
    // A page that does not decode is deleted rather than left as a pending file.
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
            // Reloaded from the JPEG so the shown picture is the stored one, with its compression.
            CarregaComoFigura(caminho_);
        } else {
            caminho_ = bmp;
        }
    }
    // The earlier working file, when it was a scan or copy of the field's own, is done with.
    if (anterior != caminho_) DescartaCopia(anterior);
    // The scan is new media awaiting a save.
    estado_ = 3;
    // With image display off, the decoded picture is dropped and only icon and name stay.
    if (!displayImages_) {
        SetPicture(GFigura());
        MostraComoIcone();
    }
    PassosDeMudanca();
    AtualizaMenus();
}

// Encodes the shown picture to caminho_ at qualidade_; the encoder's own messages are muted so a
// failure shows a single warning, with the encoder's reason when it gave one.
bool GCpMM::BMPparaJPG() {
    bool gravado = false;
    QString erro;
    if (!figura_.isNull()) {
        IntelJpg jpg;
        jpg.Aviso = [](const QString&) {};
        jpg.CreateFromPicture(figura_.Pixmap.toImage());
        gravado = jpg.SaveJPG(caminho_, qualidade_);
        erro = jpg.Erro();
    }
    if (!gravado) Avisa(1222, kIconeExclamacao, ComMotivo(erro));
    return gravado;
}

void GCpMM::ArgumentosMouse(QObject* origem, QMouseEvent* e, short& botao, short& shift, float& x, float& y) {
    QPointF p = e->position();
    if (auto* w = qobject_cast<QWidget*>(origem); w && w != this) p = w->mapTo(this, p.toPoint());
    // For moves the set of held buttons is reported; for presses and releases, the button that
    // changed.
    botao = BotaoVirtual(e->type() == QEvent::MouseMove ? e->buttons() : Qt::MouseButtons(e->button()));
    shift = static_cast<short>(ShiftVK(e->modifiers()));
    // Pixels become twips: 10 px at 15 twips per pixel give 150.
    x = static_cast<float>(p.x() * TwipsPorPixelX());
    y = static_cast<float>(p.y() * TwipsPorPixelY());
}

bool GCpMM::eventFilter(QObject* objeto, QEvent* evento) {
    // Picture and icon parts are the area; the caption label and its shape only report mouse
    // events, with no menu or clicks. Other watched objects pass through.
    const bool area =
        objeto == pic0_ || objeto == pic1_ || objeto == img_ || objeto == imgIcone_ || objeto == labNomeMM_;
    const bool legenda = objeto == lab_ || objeto == shp_;
    if (!area && !legenda) return QWidget::eventFilter(objeto, evento);
    short b = 0, s = 0;
    float x = 0, y = 0;
    switch (evento->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(evento);
        // A right press on the area opens the popup before MouseDown is emitted.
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
        // Click only when the release falls inside the widget that was pressed, so a drag off it
        // cancels the click.
        if (area && qobject_cast<QWidget*>(objeto)->rect().contains(me->position().toPoint())) emit Click();
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (area) emit DblClick();
        // Handled mouse events return true so the children never act on them themselves.
        return true;
    case QEvent::MouseMove:
        ArgumentosMouse(objeto, static_cast<QMouseEvent*>(evento), b, s, x, y);
        emit MouseMove(b, s, x, y);
        return true;
    default:
        return QWidget::eventFilter(objeto, evento);
    }
}

// Only releases and moves on the control's own surface are reported here; its presses are not
// turned into MouseDown.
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
