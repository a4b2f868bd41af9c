#pragma once
#include <QPageLayout>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <memory>

#include "ArquivoAtomico.h"

class QPdfWriter;

namespace zorv {

// The "Texto" pages of a print whose printer writes a file (no printer is installed): every
// line and column of each page whole, as a PDF in a fixed-width font on the printer's paper, or
// as plain text when the file's name ends in .txt (the text export's encoding and line ends, a
// form feed after each page). The file is made beside the name at the first page and takes the
// name only once Termina succeeded: a failure or a cancel leaves none, and an older file of the
// name as it was.
class ImpressaoTextoArquivo {
public:
    ImpressaoTextoArquivo(const QString& arquivo, const QPageLayout& papel, const QString& titulo);
    ~ImpressaoTextoArquivo();
    ImpressaoTextoArquivo(const ImpressaoTextoArquivo&) = delete;
    ImpressaoTextoArquivo& operator=(const ImpressaoTextoArquivo&) = delete;

    // One page: its lines, and the page's width in characters (a longer line widens it).
    void Pagina(const QStringList& linhas, int colunas);
    // Completes the file; false, with the reason in Erro(), when it could not be written.
    bool Termina();
    // Drops the file with what was written.
    void Cancela();
    QString Erro() const { return erro_; }

private:
    bool Abre();
    void DesenhaPagina(const QStringList& linhas, int colunas);

    QString caminho_, titulo_;
    QPageLayout papel_;
    bool emTexto_ = false;
    int paginas_ = 0;
    QString erro_;
    std::unique_ptr<ArquivoAtomico> arquivo_;
    std::unique_ptr<QPdfWriter> pdf_;
    QPainter pintor_;
};

} // namespace zorv
