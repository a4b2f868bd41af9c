#pragma once
#include "ReportEngine.h"

namespace zorv {

// An export kind and print type whose pages are laid on the character grid.
inline bool NaGrade(int exporta, int tipo) {
    return exporta == kExportaTexto ||
           (tipo == kImpressaoTexto && (exporta == kExportaNenhum || exporta >= kExportaJpg));
}

// f of an output: its twips per unit (56.7 for an output in millimetres).
inline double FatorSaida(const ReportSurface& saida) {
    return saida.EmMilimetros() ? 56.7 : 1;
}

// One element call as the engine works through it.
struct ReportEngine::Elemento {
    ReportSurface* saida = nullptr;
    double f = 1, tpx = 15, tpy = 15;
    int exporta = kExportaNenhum;
    int tipo = kImpressaoGrafico;
    bool procura = false;
    double x = 0, y = 0;     // mm (or twips on a device in twips)
    double x0 = 0;           // x as given, before the alignment moved it
    bool diagonal = false;   // the mask "Diagonal": a rule is a plain line
    double left = 0, top = 0; // HTML: pixels
    AtributosElemento a;
    QString texto;
    bool figura = false;
    QImage imagem;
    bool regra = false;
    // A number: never shortened to its width limit (a digit lost is a wrong amount), its font
    // shrinks until it fits instead.
    bool numero = false;
    // The element ended without a result (a command, an HTML rule that is not horizontal).
    bool semResultado = false;
    bool terminou = false;

    bool Desenhado() const {
        return tipo == kImpressaoGrafico &&
               (exporta == kExportaNenhum || exporta == kExportaJpg || exporta == kExportaGif || exporta == kExportaBmp);
    }
    // Device pixels of a position.
    int Px(double v) const { return CLng(v * f / tpx); }
    int Py(double v) const { return CLng(v * f / tpy); }
    bool EmGrade() const { return NaGrade(exporta, tipo); }
    // The factor from the element's units to the grid's: picture exports keep millimetres.
    double FatorGrade() const { return exporta >= kExportaJpg ? 1 : f; }
};

// Text without its trailing blanks.
QString SemBrancosFinais(const QString& s);
// Numbers in HTML and in rules: up to 15 significant digits, "." for decimals.
QString NumeroHtml(double v);
// A picture as a JPEG file at quality 90; false with the writer's reason.
bool GravaFiguraJpg(const QImage& figura, const QString& arquivo, QString& erro);
// Int() of the old runtime: the largest whole number not above the value.
inline double Int(double v) { return std::floor(v); }

} // namespace zorv
