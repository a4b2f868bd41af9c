#pragma once
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPrinter;

namespace zorv {

class frmGauge;

// The font of a report output as the report language sets it member by member.
struct FonteSaida {
    QString nome = QStringLiteral("MS Sans Serif");
    double tamanho = 8.25;
    int charset = 0;
    int peso = 400;
    bool negrito = false;
    bool riscado = false;
    bool sublinhado = false;
    bool italico = false;

    QFont ParaQFont() const;
    bool operator==(const FonteSaida&) const = default;
};

// The font of the "Texto" character grid: Courier New 8 points.
FonteSaida FonteDaGrade();

// What a report draws on: a page picture scaled in millimetres (the preview's page and the
// picture exports), a printer page in millimetres, or any paint device scaled in twips (a
// form's picture). It keeps the output's current font, text colour and print position, and
// what the engine hands back to the report window: the progress window it reads, the files
// an export wrote and the first failure of the run.
class ReportSurface {
public:
    // A white page picture of the given size in millimetres at the screen's twips per pixel.
    static std::unique_ptr<ReportSurface> Pagina(double larguraMm, double alturaMm);
    // The printer; its page has begun (painting started) when this returns.
    static std::unique_ptr<ReportSurface> Impressora(QPrinter& impressora);
    // Any paint device, scaled in twips (f = 1); the device outlives the surface.
    static std::unique_ptr<ReportSurface> Dispositivo(QPaintDevice& dispositivo);

    ~ReportSurface();
    ReportSurface(const ReportSurface&) = delete;
    ReportSurface& operator=(const ReportSurface&) = delete;

    bool EmMilimetros() const { return milimetros_; }
    bool EhImpressora() const { return impressora_ != nullptr; }
    QPrinter* Printer() const { return impressora_; }
    // Twips per device pixel (the printer's own for a printer).
    double TwipsPorPixelXDispositivo() const { return tpx_; }
    double TwipsPorPixelYDispositivo() const { return tpy_; }

    QPainter& Painter() { return *painter_; }
    QPaintDevice* Dispositivo() const { return dispositivo_; }
    // The page picture; null for a printer or another device.
    QImage* Imagem() { return imagem_ ? imagem_.get() : nullptr; }
    // Clears the page picture to white.
    void Limpa();
    // Puts back a copy taken of the page picture.
    void Repoe(const QImage& copia);
    // Begins the next printer page.
    void NovaPagina();
    // Ends painting. A printer's document is then complete, and the file a printer writes takes its
    // name, unless the run was abandoned: then what stood under the name stays as it was.
    void Termina();

    FonteSaida Fonte;
    // The font the page's texts start from in the graphic output ("Texto" draws in Courier).
    FonteSaida FontePagina;
    quint32 ForeColor = 0;
    double CurrentX = 0;
    double CurrentY = 0;

    // The report window's progress window; may be null.
    QPointer<frmGauge> vgFG;
    // Where the pages of a text export go instead of its file (a "Texto" print whose printer
    // writes a file): each page's lines and its width in characters.
    std::function<void(const QStringList& linhas, int colunas)> PaginaDeTexto;
    // The list of files an export wrote for e-mail ("path|" each), set at the end of an export.
    QString vgArqExportados;
    // The first failure of a run: its number (0 when none) and text.
    long FalhaNumero = 0;
    QString FalhaTexto;
    void RegistraFalha(long numero, const QString& texto);
    // A run is abandoned when it failed, was cancelled or began no page: the files its export and a
    // printer that writes a file would put in place are thrown away instead (FIMREL, Termina).
    void Abandona() { abandonada_ = true; }
    bool Abandonada() const { return abandonada_ || FalhaNumero != 0; }
    // A new run: no failure, not abandoned.
    void LimpaFalha() {
        FalhaNumero = 0;
        FalhaTexto.clear();
        abandonada_ = false;
    }

private:
    ReportSurface() = default;
    void Inicia(QPaintDevice* dispositivo);
    // Paints over the whole page picture; nothing for another device.
    void SobreAImagem(const std::function<void(QPainter&)>& pinta);

    std::unique_ptr<QImage> imagem_;
    std::unique_ptr<QPainter> painter_;
    QPaintDevice* dispositivo_ = nullptr;
    QPrinter* impressora_ = nullptr;
    bool milimetros_ = false;
    bool abandonada_ = false;
    bool terminada_ = false;
    double tpx_ = 15, tpy_ = 15;
};

} // namespace zorv
