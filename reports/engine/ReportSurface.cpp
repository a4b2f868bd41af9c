/*
 * Draws report output onto one of three targets: a white page picture sized in millimetres, a
 * printer, or any paint device. Each factory sets the twips-per-pixel factors and opens a single
 * QPainter through Inicia. For a page these factors come from the screen; for the others they come
 * from the device's logical DPI. Termina ends painting once, then either discards or completes a
 * printer's file, depending on whether the run was abandoned. Only the first failure of a run is
 * recorded.
 */
#include "ReportSurface.h"

#include <QPrinter>
#include <cmath>

#include "Janelas.h"
#include "ReportEngine.h"
#include "Twips.h"

namespace zorv {

QFont FonteSaida::ParaQFont() const {
    QFont f(nome);
    // A size of zero or less becomes 1 point, so the font is never given an invalid size.
    f.setPointSizeF(tamanho > 0 ? tamanho : 1);
    // Bold only raises the weight to at least 700, and the result is clamped to Qt's 1–1000 range.
    // For example, weight 400 with bold becomes 700.
    int p = negrito ? std::max(peso, 700) : peso;
    f.setWeight(QFont::Weight(std::clamp(p, 1, 1000)));
    f.setStrikeOut(riscado);
    f.setUnderline(sublinhado);
    f.setItalic(italico);
    return f;
}

FonteSaida FonteDaGrade() {
    FonteSaida f;
    f.nome = QStringLiteral("Courier New");
    f.tamanho = 8;
    return f;
}

std::unique_ptr<ReportSurface> ReportSurface::Pagina(double larguraMm, double alturaMm) {
    std::unique_ptr<ReportSurface> s(new ReportSurface);
    s->milimetros_ = true;
    s->tpx_ = TwipsPorPixelX();
    s->tpy_ = TwipsPorPixelY();
    // 56.7 twips per millimetre, divided by twips per pixel: a 210 mm width at 15 twips/pixel
    // gives 210*56.7/15 = 793.8, rounded to 794 pixels, and never less than 1.
    const int w = int(std::lround(larguraMm * 56.7 / s->tpx_));
    const int h = int(std::lround(alturaMm * 56.7 / s->tpy_));
    s->imagem_ = std::make_unique<QImage>(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    // Pixels per inch (1440/tpx) over 0.0254 m: at 15 twips/pixel, 96 dpi becomes about 3780 dots
    // per metre.
    s->imagem_->setDotsPerMeterX(int(std::lround(1440.0 / s->tpx_ / 0.0254)));
    s->imagem_->setDotsPerMeterY(int(std::lround(1440.0 / s->tpy_ / 0.0254)));
    s->imagem_->fill(Qt::white);
    s->Inicia(s->imagem_.get());
    return s;
}

std::unique_ptr<ReportSurface> ReportSurface::Impressora(QPrinter& impressora) {
    std::unique_ptr<ReportSurface> s(new ReportSurface);
    s->milimetros_ = true;
    s->impressora_ = &impressora;
    // Drawn from the corner of the printable area, as a printer prints it.
    impressora.setFullPage(false);
    s->tpx_ = 1440.0 / impressora.logicalDpiX();
    s->tpy_ = 1440.0 / impressora.logicalDpiY();
    s->Inicia(&impressora);
    return s;
}

std::unique_ptr<ReportSurface> ReportSurface::Dispositivo(QPaintDevice& dispositivo) {
    std::unique_ptr<ReportSurface> s(new ReportSurface);
    s->tpx_ = 1440.0 / dispositivo.logicalDpiX();
    s->tpy_ = 1440.0 / dispositivo.logicalDpiY();
    s->Inicia(&dispositivo);
    return s;
}

void ReportSurface::Inicia(QPaintDevice* dispositivo) {
    dispositivo_ = dispositivo;
    painter_ = std::make_unique<QPainter>();
    painter_->begin(dispositivo);
}

ReportSurface::~ReportSurface() {
    // The engine is told first. Termina does nothing if it already ran.
    MotorRelatorio().SuperficieTerminada(this);
    Termina();
}

void ReportSurface::SobreAImagem(const std::function<void(QPainter&)>& pinta) {
    if (!imagem_) return;
    // Whatever the page's scale, and replacing what is there.
    painter_->save();
    painter_->resetTransform();
    painter_->setCompositionMode(QPainter::CompositionMode_Source);
    pinta(*painter_);
    painter_->restore();
}

void ReportSurface::Limpa() {
    SobreAImagem([this](QPainter& p) { p.fillRect(imagem_->rect(), Qt::white); });
}

void ReportSurface::Repoe(const QImage& copia) {
    if (copia.isNull()) return;
    SobreAImagem([&copia](QPainter& p) { p.drawImage(0, 0, copia); });
}

void ReportSurface::NovaPagina() {
    if (impressora_) impressora_->newPage();
}

void ReportSurface::Termina() {
    // Runs once only: the destructor's later call returns here.
    if (!painter_ || terminada_) return;
    terminada_ = true;
    // A printer whose job was aborted may have ended painting already.
    if (painter_->isActive()) painter_->end();
    if (!impressora_) return;
    if (Abandonada())
        DescartaArquivoImpressao(*impressora_);
    else if (const QString erro = ConcluiArquivoImpressao(*impressora_); !erro.isEmpty())
        RegistraFalha(kErroArquivoExportacao, erro);
}

void ReportSurface::RegistraFalha(long numero, const QString& texto) {
    // Keeps the first failure. A zero number leaves the slot open for the next call.
    if (FalhaNumero != 0) return;
    FalhaNumero = numero;
    FalhaTexto = texto;
}

} // namespace zorv
