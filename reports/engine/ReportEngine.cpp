/*
 * Draws report elements one at a time onto a ReportSurface. ImprimeItem parses an element's
 * attribute text, applies its font and colour, formats its value, fits and aligns the text, draws
 * it, exports it to the active format and answers its height. Text widths come from a replaceable
 * MedidorTexto and are cached per font and device. Whenever an element carries attributes, the
 * surface's font and colour are put back afterwards. One engine is shared by every caller through
 * MotorRelatorio.
 */
#include "ReportEngine.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPixmap>
#include <cmath>

#include "CifraTexto.h"
#include "Cores.h"
#include "EscritorDocx.h"
#include "FormataCampos.h"
#include "GErro.h"
#include "Janelas.h"
#include "LiteralSQL.h"
#include "Numeros.h"
#include "Recursos.h"
#include "ReportEngineInterno.h"
#include "Textos.h"
#include "Twips.h"
#include "VbDate.h"

namespace zorv {

namespace {

// An explicit weight turns bold on only above 550 (600 is bold, 500 is not). An explicit bold flag
// is applied afterwards and wins, forcing the weight to 700 or 400. Negative tri-state flags leave
// the font as it was.
void AplicaFonte(FonteSaida& f, const AtributosElemento& a) {
    if (a.temFonte) f.nome = a.fonte;
    if (a.temTamanho) f.tamanho = a.tamanho;
    if (a.temCharset) f.charset = a.charset;
    if (a.temPeso) {
        f.peso = a.peso;
        f.negrito = a.peso > 550;
    }
    if (a.negrito >= 0) {
        f.negrito = a.negrito;
        f.peso = a.negrito ? 700 : 400;
    }
    if (a.sublinhado >= 0) f.sublinhado = a.sublinhado;
    if (a.riscado >= 0) f.riscado = a.riscado;
    if (a.italico >= 0) f.italico = a.italico;
}

void AplicaFonte(ReportSurface& saida, const AtributosElemento& a) {
    AplicaFonte(saida.Fonte, a);
    if (a.temCor) saida.ForeColor = a.cor;
}

bool EhFigura(const QVariant& v) {
    return v.metaType().id() == QMetaType::QImage || v.metaType().id() == QMetaType::QPixmap;
}

} // namespace

// Only trailing spaces are removed, not tabs: "ab  " gives "ab", and an all-blank text gives "".
QString SemBrancosFinais(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    return s.left(n);
}

QString NumeroHtml(double v) { return LiteralNumero(v); }

ReportEngine::ReportEngine() : medidor_(std::make_shared<MedidorTexto>()) {
    // The report fonts of the old desktop, by the metric-compatible families installed here.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
}

ReportEngine::~ReportEngine() = default;

// A function-local static, built on the first call and reused by all later ones.
ReportEngine& MotorRelatorio() {
    static ReportEngine motor;
    return motor;
}

double ImprimeItem(const QVariant& valor, double x, double y, QString& atributos, ReportSurface* saida,
                   const QString& mascara, int& vgExporta, int& tipoImpressao, int& vgProcuraPg) {
    return MotorRelatorio().ImprimeItem(valor, x, y, atributos, saida, mascara, vgExporta, tipoImpressao,
                                        vgProcuraPg);
}

// A null measurer restores the default one. The caches are emptied because every cached font and
// width was measured by the old measurer.
void ReportEngine::DefineMedidor(std::shared_ptr<const MedidorTexto> medidor) {
    medidor_ = medidor ? std::move(medidor) : std::make_shared<MedidorTexto>();
    fontesMedidas_.clear();
    largurasGuardadas_ = 0;
}

// Only the surface that owns the export state can release it; a call from any other surface is
// ignored.
void ReportEngine::SuperficieTerminada(const ReportSurface* saida) {
    if (estado_.dono != saida) return;
    estado_.arquivo.reset();
    estado_.documento.reset();
    estado_.figuras.clear();
    estado_.pastaFiguras.reset();
    estado_.dono = nullptr;
}

void ReportEngine::ProcessaEventos() {
    // A call made while processEvents is already running returns at once, so event processing
    // never nests through this path.
    if (emEventos_) return;
    emEventos_ = true;
    QCoreApplication::processEvents();
    emEventos_ = false;
}

double ReportEngine::ImprimeItem(const QVariant& valor, double x, double y, QString& atributos,
                                 ReportSurface* saida, const QString& mascara, int& vgExporta, int& tipoImpressao,
                                 int& vgProcuraPg) {
    // The observer sees every element first, even one drawn to no surface or one that later
    // throws.
    if (observador_) observador_({valor, x, y, atributos, mascara, vgExporta, tipoImpressao, vgProcuraPg});
    // A missing surface falls back to a printer surface created on first need and kept for later
    // elements.
    if (!saida) {
        if (!impressoraPadrao_) impressoraPadrao_ = ReportSurface::Impressora(ImpressoraPrograma());
        saida = impressoraPadrao_.get();
    }
    Elemento e;
    e.saida = saida;
    e.x = x;
    e.y = y;
    e.x0 = x;
    e.diagonal = mascara == QLatin1String("Diagonal");
    e.exporta = vgExporta;
    e.tipo = tipoImpressao;
    e.procura = vgProcuraPg != 0;
    // Saved before the try block, so the font and colour can be restored even when a step throws.
    const FonteSaida fonteGuardada = saida->Fonte;
    const quint32 corGuardada = saida->ForeColor;
    double resultado = 0;
    try {
        Prepara(e);
        e.a = LeAtributos(atributos);
        // An export-command element only runs its command, and only when exporting or printing as
        // text outside a search pass. It draws nothing and answers a height of 0.
        if (e.a.temExporta) {
            if ((e.exporta != kExportaNenhum || e.tipo == kImpressaoTexto) && !e.procura)
                ControlaRelatorio(LeComando(e.a.exporta), e);
            return 0;
        }
        AplicaFonte(*saida, e.a);
        DesenhaCaixas(e);
        e.figura = EhFigura(valor);
        if (e.figura) e.imagem = valor.metaType().id() == QMetaType::QImage ? valor.value<QImage>()
                                                                        : valor.value<QPixmap>().toImage();
        e.regra = e.a.temLin;
        FormataValor(e, valor, mascara);
        // Numbers are recognised by variant type after formatting, so the flag affects fitting,
        // not how the value is formatted.
        switch (valor.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            e.numero = true;
            break;
        default:
            break;
        }
        // Width fitting applies only to a non-empty text with an L limit. Figures and rules are
        // never aligned.
        if (!e.texto.isEmpty() && e.a.temL) LimitaLargura(e);
        if (!e.figura && !e.regra) Alinha(e);
        if (e.a.tem3D && e.tipo == kImpressaoGrafico && !e.procura &&
            (e.exporta == kExportaNenhum || e.exporta == kExportaHtml || e.exporta >= kExportaJpg)) {
            Desenha3D(e);
        }
        // Nothing is drawn or exported once an earlier step has marked the element finished. A
        // search pass skips both drawing and export.
        if (!e.terminou) {
            if (e.Desenhado() && !e.procura) Desenha(e);
            if (!e.procura && (e.exporta <= kExportaWord || e.tipo == kImpressaoTexto)) {
                if (e.EmGrade() && !e.figura) ExportaGrade(e);
                else if (e.exporta == kExportaWord && !e.figura && !e.regra && !e.a.tem3D) ExportaTabela(e);
                else if (e.exporta == kExportaHtml) ExportaHtml(e);
            }
        }
        // A memo, or an element without a fourth number, answers the measured height of its text.
        // Any other element answers its fourth number as given.
        if (!e.semResultado) {
            if (e.a.memo || e.a.quartoNumero == 0) resultado = AlturaSaida(e, e.texto);
            else resultado = e.a.quartoNumero;
        }
    } catch (const std::exception&) {
        // A failing element is skipped; the report goes on.
    }
    // With empty attributes nothing changed the surface's font or colour, so nothing needs
    // restoring.
    if (!atributos.isEmpty()) {
        saida->Fonte = fonteGuardada;
        saida->ForeColor = corGuardada;
    }
    return resultado;
}

void ReportEngine::Prepara(Elemento& e) {
    e.f = FatorSaida(*e.saida);
    // Graphic printing on a printer uses the device's twips per pixel; every other case uses the
    // screen's values.
    if (e.tipo == kImpressaoGrafico && e.saida->EhImpressora()) {
        e.tpx = e.saida->TwipsPorPixelXDispositivo();
        e.tpy = e.saida->TwipsPorPixelYDispositivo();
    } else {
        e.tpx = TwipsPorPixelX();
        e.tpy = TwipsPorPixelY();
    }
    // For HTML, the position becomes pixels: e.g. 1500 output units with 15 twips per pixel give
    // left = 100.
    if (e.exporta == kExportaHtml) {
        e.left = CLng(e.x * e.f) / double(CLng(e.tpx));
        e.top = CLng(e.y * e.f) / double(CLng(e.tpy));
    }
}

void ReportEngine::FormataValor(Elemento& e, const QVariant& valor, const QString& mascara) {
    // Figures, rules and values that SemValor rejects keep an empty text.
    if (e.figura || e.regra || SemValor(valor)) return;
    if (valor.metaType().id() == QMetaType::Bool) {
        // Booleans show one of two resource strings, whatever the mask.
        e.texto = CarregaResString(valor.toBool() ? 161 : 160);
    } else if (!mascara.isEmpty()) {
        if (EhData(valor)) {
            e.texto = Formata(valor, MascaraParaFormato(mascara));
        } else {
            // The field formatter is created once and reused. It is told text type 0 for strings
            // and 1 for every other type before each use.
            if (!formatador_) formatador_ = std::make_unique<FormataCampos>();
            formatador_->SetDataType(valor.metaType().id() == QMetaType::QString ? 0 : 1);
            formatador_->SetMask(mascara);
            e.texto = formatador_->FormatText(CStr(valor));
            // The controller turns text to capitals as it is typed; a stored text shown
            // through "@!" or "!" positions is turned here.
            if (valor.metaType().id() == QMetaType::QString && mascara.contains(QLatin1Char('!')))
                e.texto = e.texto.toUpper();
        }
    } else {
        e.texto = CStr(valor);
    }
}

const QImage* ReportEngine::Rascunho() const {
    // Lazily created through const_cast. Its resolution is set again on every call, so it follows
    // the current twips per pixel; e.g. 15 twips per pixel give 1440/15/0.0254, which rounds to
    // 3780 dots per metre (96 dpi).
    auto& r = const_cast<QImage&>(rascunho_);
    if (r.isNull()) r = QImage(1, 1, QImage::Format_RGB32);
    r.setDotsPerMeterX(int(std::lround(1440.0 / TwipsPorPixelX() / 0.0254)));
    r.setDotsPerMeterY(int(std::lround(1440.0 / TwipsPorPixelY() / 0.0254)));
    return &rascunho_;
}

double ReportEngine::LarguraMedida(const Elemento& e, const QString& texto) const {
    // Text printing that is not exporting, or that exports to an image format, measures in the
    // grid font on the draft image. Every other case measures in the surface's own font.
    if (e.tipo == kImpressaoTexto && (e.exporta == kExportaNenhum || e.exporta >= kExportaJpg))
        return medidor_->Largura(FonteDaGrade().ParaQFont(), texto, Rascunho()) / e.f;
    return LarguraSaida(e, texto);
}

double ReportEngine::LarguraNaPagina(const Elemento& e, const QString& texto) const {
    if (!(e.tipo == kImpressaoTexto && (e.exporta == kExportaNenhum || e.exporta >= kExportaJpg)))
        return LarguraSaida(e, texto);
    // The "Texto" print type measures its grid in Courier; the page draws the text in the
    // element's font over the page's default one.
    FonteSaida pagina = e.saida->FontePagina;
    AplicaFonte(pagina, e.a);
    // Measured at a printer's resolution: small fonts are not widened by a screen's rounding.
    static const QImage fina = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // 1440 dpi is 1440/0.0254, which rounds to 56693 dots per metre.
        i.setDotsPerMeterX(int(std::lround(1440 / 0.0254)));
        i.setDotsPerMeterY(int(std::lround(1440 / 0.0254)));
        return i;
    }();
    return medidor_->Largura(pagina.ParaQFont(), texto, &fina) / e.f;
}

ReportEngine::FonteMedida& ReportEngine::Medida(const FonteSaida& fonte,
                                                const QPaintDevice* dispositivo) const {
    const int dpiX = dispositivo ? dispositivo->logicalDpiX() : 0;
    const int dpiY = dispositivo ? dispositivo->logicalDpiY() : 0;
    // A linear search, matching on measurer, device, both dpi values and font. A null device gets
    // dpi 0.
    for (FonteMedida& m : fontesMedidas_)
        if (m.medidor == medidor_.get() && m.dispositivo == dispositivo && m.dpiX == dpiX && m.dpiY == dpiY &&
            m.fonte == fonte)
            return m;
    // When a 17th distinct font arrives, every cached font and every cached width is dropped
    // together.
    if (fontesMedidas_.size() >= 16) {
        fontesMedidas_.clear();
        largurasGuardadas_ = 0;
    }
    FonteMedida m;
    m.medidor = medidor_.get();
    m.dispositivo = dispositivo;
    m.dpiX = dpiX;
    m.dpiY = dpiY;
    m.fonte = fonte;
    // The resolution the measures would give the font anyway, set once.
    m.qfont = dispositivo ? QFont(fonte.ParaQFont(), dispositivo) : fonte.ParaQFont();
    fontesMedidas_.push_back(std::move(m));
    return fontesMedidas_.back();
}

double ReportEngine::LarguraSaida(const Elemento& e, const QString& texto) const {
    const QPaintDevice* d = e.saida->Dispositivo();
    FonteMedida& m = Medida(e.saida->Fonte, d);
    // Widths are cached in device units and divided by the output factor on each call, so one
    // entry serves every factor.
    if (const auto guardada = m.larguras.constFind(texto); guardada != m.larguras.cend())
        return *guardada / e.f;
    const double largura = medidor_->Largura(m.qfont, texto, d);
    // Once 20000 widths are stored, the width caches of all fonts are emptied, but the fonts
    // themselves stay cached.
    if (largurasGuardadas_ >= 20000) {
        for (FonteMedida& outra : fontesMedidas_)
            outra.larguras.clear();
        largurasGuardadas_ = 0;
    }
    m.larguras.insert(texto, largura);
    ++largurasGuardadas_;
    return largura / e.f;
}

double ReportEngine::AlturaSaida(const Elemento& e, const QString& texto) const {
    const QPaintDevice* d = e.saida->Dispositivo();
    // Heights are not cached; each call measures again.
    return medidor_->Altura(Medida(e.saida->Fonte, d).qfont, texto, d) / e.f;
}

void ReportEngine::LimitaLargura(Elemento& e) {
    // e.g. with a limit of 30, a right-aligned number gets 30 minus the width of one blank.
    double limite = e.a.l;
    // A right-aligned number keeps a blank free at its left inside its limit, so that columns
    // side by side never run together.
    if (e.numero && e.a.jd) limite -= LarguraSaida(e, QStringLiteral(" "));
    // A text is shortened as the page shortens it, in its own font: the character grid of the
    // "Texto" print type then holds every caption the page shows, whole. A figure, cut short,
    // would read as another: its font narrows instead.
    if (!e.numero && !EhCifra(e.texto))
        e.texto =
            EncurtaDescricao(e.texto, [&](const QString& t) { return LarguraNaPagina(e, t) <= limite; });
    // Shortening measures with LarguraNaPagina, but this shrinking loop measures with
    // LarguraSaida. The font drops by 0.1 per step until the text fits or the size reaches 1.
    FonteSaida& fonte = e.saida->Fonte;
    while (LarguraSaida(e, e.texto) > limite && fonte.tamanho > 1) fonte.tamanho -= 0.1;
}

void ReportEngine::Alinha(Elemento& e) {
    // JD makes x the right edge: x moves left by the text's width. JC centres the text within a
    // width of jc.
    if (e.a.jd) {
        e.x -= LarguraMedida(e, e.texto);
    } else if (e.a.temJC) {
        e.x += (e.a.jc - LarguraMedida(e, e.texto)) / 2;
    } else if (e.a.temJA && e.texto.endsWith(QLatin1Char(' '))) {
        QString t = SemBrancosFinais(e.texto);
        // Gaps of n blanks are widened one blank at a time from the left, n growing when a pass
        // finds none; a pass that widens nothing ends it (a text without blanks stays).
        for (int n = 1;; ++n) {
            const QString lacuna(n, QLatin1Char(' '));
            bool alargou = false;
            bool cheio = false;
            qsizetype pos = t.indexOf(lacuna);
            while (pos >= 0) {
                if (LarguraMedida(e, t) >= e.a.ja) {
                    cheio = true;
                    break;
                }
                t.insert(pos, QLatin1Char(' '));
                alargou = true;
                pos = t.indexOf(lacuna, pos + n + 1);
            }
            if (cheio || !alargou) break;
        }
        e.texto = t;
    }
}

} // namespace zorv
