#pragma once
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

#include "ArquivoAtomico.h"
#include "LinhaGrade.h"
#include "ReportSurface.h"

namespace zorv {

class EscritorDocx;

// Export kinds and print types of the report language.
enum TipoExporta { kExportaNenhum = -1, kExportaHtml = 0, kExportaTexto = 1, kExportaWord = 2,
                   kExportaJpg = 3, kExportaGif = 4, kExportaBmp = 5 };
enum TipoImpressao { kImpressaoGrafico = 0, kImpressaoTexto = 1 };

// One row of the element table (Word, and HTML with the "Texto" print type): the line
// column, the element record and, for Word, the font record.
struct ElementoTabela {
    double linha = 0; // the line number; holds x while a line's rows are sorted
    double x = 0, y = 0, largura = 0, altura = 0;
    qint64 corFundo = -1, corBorda = -1;
    int larguraBorda = -1;
    double larguraJC = 0;
    bool jd = false, regra = false, figura = false;
    QString abre, fecha, fonteTag, texto;
    // font record
    double larguraTexto = 0, larguraBranco = 0;
    FonteSaida fonte;
    quint32 cor = 0;
};

// The one export state of the program, shared by the element calls and the document
// commands of the export under way.
struct EstadoExportacao {
    // The HTML or text file being written beside its name (none: no file).
    std::unique_ptr<ArquivoAtomico> arquivo;
    double contadorElementos = 0;
    double topoPagina = 0;
    QString estiloAbre, estiloFecha, fonteTag;
    QStringList linhasPagina; // "Texto": lines 1..linhasPorPagina (0 unused)
    // The rules of the page's lines, as (first column, length), laid when the page is written.
    std::vector<std::vector<std::pair<int, int>>> regrasPagina;
    // The texts of each line of the page's grid, and the line as they were last laid on it: a
    // line that no longer reads so belongs to a page begun since.
    struct TextosLinha {
        std::vector<TextoGrade> textos;
        QString assentada;
    };
    std::vector<TextosLinha> textosPagina;
    // The right edges the run's texts were aligned on so far, in characters of the grid
    // (ReportEngine::BordaDireita).
    std::vector<double> bordasDireitas;
    std::vector<ElementoTabela> elementos;
    double alturaLinha = 0, larguraCaractere = 0;
    int linhasPorPagina = 0, colunasPorPagina = 0;
    // The columns whole inside the page's width, where texts are laid (its rules run as wide);
    // the last of the page's columns runs past its edge.
    int ColunasDeTexto() const { return std::max(0, colunasPorPagina - 1); }
    bool enviaEmail = false;
    QString arquivosExportados;
    QString pastaExportacao, destino, titulo;
    int nrPagina = 0, nrMostrar = 0;
    // Pages the run under way has begun: a run that begins none writes no file.
    int paginasDaRodada = 0;
    double larguraPagina = 0, alturaPagina = 0;
    bool cabecalho = false;
    double papelAltura = 0, papelLargura = 0;
    int orientacao = 1;
    double larguraPaginaPx = 0, alturaPaginaPx = 0;
    FonteSaida fontePadrao;
    std::unique_ptr<EscritorDocx> documento;
    // The page pictures made so far, each waiting in a private folder for the run to end whole:
    // (the name it takes, the file that holds it).
    std::unique_ptr<QTemporaryDir> pastaFiguras;
    std::vector<std::pair<QString, QString>> figuras;
    int passoIndentacao = 2, indentacaoAtual = 0;
    int maiorBorda = 0;
    double posicaoTab = 0;

    // The first failure of the export under way (number 0: none).
    long falhaNumero = 0;
    QString falhaTexto;
    // The output whose export is open; null when none is.
    const ReportSurface* dono = nullptr;

    EstadoExportacao();
    ~EstadoExportacao();
};

} // namespace zorv
