#pragma once
#include <QString>
#include <vector>

#include "ReportSurface.h"

namespace zorv {

// A Word document written by ourselves: WordprocessingML in a zip. Paragraphs are added in
// order; Grava writes the package.
class EscritorDocx {
public:
    // Page size in millimetres, orientation 1 portrait or 2 landscape; margins 0.
    EscritorDocx(double larguraMm, double alturaMm, int orientacao);

    struct Parte {
        QString texto;
        FonteSaida fonte;
        quint32 cor = 0;
        double tabulacaoMm = 0; // the tab stop the part starts at
    };
    // The next paragraph begins a new page.
    void QuebraPagina() { quebraPendente_ = true; }
    // A paragraph of parts (each a tab and its text); an empty list is an empty paragraph in
    // the given font.
    void Paragrafo(const std::vector<Parte>& partes, const FonteSaida& fontePadrao);
    int Paragrafos() const { return paragrafos_; }

    // The document's main part, as it stands.
    QString DocumentoXml() const;
    // Writes the package beside the name and puts it in place once whole; false with the reason
    // (naming the file) in `erro` when it could not be written, an older file left as it was.
    bool Grava(const QString& caminho, QString& erro) const;

private:
    double largura_, altura_;
    int orientacao_;
    QString corpo_;
    bool quebraPendente_ = false;
    int paragrafos_ = 0;
};

} // namespace zorv
