#pragma once
#include <QFont>
#include <QHash>
#include <QImage>
#include <QString>
#include <QTransform>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "EstadoExportacao.h"
#include "LinguagemRelatorio.h"
#include "MedidorTexto.h"
#include "RawPrintSink.h"
#include "ReportSurface.h"

namespace zorv {

class ArquivosJuntos;
class FormataCampos;

// Failures an export records and hands to its run (besides the raw printer's own numbers).
inline constexpr long kErroArquivoExportacao = 75;  // a file that could not be created or written
inline constexpr long kErroDiscoCheio = 61;         // a write that did not go through
inline constexpr long kErroExportacaoEmCurso = qint32(0x80040010); // another report is being exported

// The painter's font and transformation, as CriaFonteRotacionada hands them back.
struct EstadoPintor {
    QFont fonte;
    QTransform transformacao;
};

// One element or command as a report hands it to the engine.
struct ElementoRecebido {
    QVariant valor;
    double x = 0, y = 0;
    QString atributos, mascara;
    int exporta = kExportaNenhum, tipo = 0, procura = 0;
};

// Draws, places or exports every element of every report, and carries out the document
// commands that travel as the EXPORTA attribute. It keeps the one export state of the
// program; an export runs from INICIOREL to FIMREL and only one can be under way.
class ReportEngine {
public:
    ReportEngine();
    ~ReportEngine();

    // One element (or command) at x, y (mm on a page, twips on another device). Answers the
    // element's height in the output's units. Errors inside end the element quietly; the
    // output's font and colour are put back. A null output means the program's printer.
    double ImprimeItem(const QVariant& valor, double x, double y, QString& atributos, ReportSurface* saida,
                       const QString& mascara, int& vgExporta, int& tipoImpressao, int& vgProcuraPg);

    EstadoExportacao& Estado() { return estado_; }
    bool ExportacaoAberta() const { return estado_.dono != nullptr; }

    // Text measurement; null puts the real fonts back.
    void DefineMedidor(std::shared_ptr<const MedidorTexto> medidor);
    const MedidorTexto& Medidor() const { return *medidor_; }
    // Where "Texto" pages sent to the printer go; empty puts the CUPS queue back.
    using FabricaImpressoraTexto = std::function<std::unique_ptr<RawPrintSink>()>;
    void DefineImpressoraTexto(FabricaImpressoraTexto fabrica) { fabricaTexto_ = std::move(fabrica); }
    bool ImpressoraTextoDefinida() const { return bool(fabricaTexto_); }

    // Sees every element and command the engine receives, before it is drawn; null stops it.
    // Tests read a report's element stream through it.
    using ObservadorElementos = std::function<void(const ElementoRecebido&)>;
    void DefineObservador(ObservadorElementos observador) { observador_ = std::move(observador); }

    // Lets pending events run, never from inside itself.
    void ProcessaEventos();

    // The characters of the page's "Texto" grid that a band from x, `largura` wide (in the
    // output's units), holds within the page; 0 when the run on `saida` is not laid on the grid.
    int ColunasNaGrade(const ReportSurface& saida, int exporta, int tipo, double x, double largura) const;
    // The height of a line of the page's "Texto" grid in the output's units; 0 when the run on
    // `saida` is not laid on the grid.
    double AlturaLinhaNaGrade(const ReportSurface& saida, int exporta, int tipo) const;

    // A surface going away ends its export (nothing more can reach it).
    void SuperficieTerminada(const ReportSurface* saida);

    static QString TextoHtml(const QVariant& valor);
    static QString CorHtml(quint32 cor);
    // Selects the output's font turned by the angle (degrees, counter-clockwise) and answers
    // the painter's state before and after.
    static std::pair<EstadoPintor, EstadoPintor> CriaFonteRotacionada(ReportSurface& saida, double angulo);
    // Quick sort of rows lo..hi (0-based, inclusive) by their line column.
    void OrdenaElementos(std::vector<ElementoTabela>& tabela, int lo, int hi);

private:
    struct Elemento;
    friend struct ControlaRelatorioImpl;

    void Prepara(Elemento& e);
    void FormataValor(Elemento& e, const QVariant& valor, const QString& mascara);
    double LarguraMedida(const Elemento& e, const QString& texto) const;
    // The width the page gives a text: what a width limit shortens it by in every output.
    double LarguraNaPagina(const Elemento& e, const QString& texto) const;
    const QImage* Rascunho() const;
    double LarguraSaida(const Elemento& e, const QString& texto) const;
    double AlturaSaida(const Elemento& e, const QString& texto) const;
    void LimitaLargura(Elemento& e);
    void Alinha(Elemento& e);
    void DesenhaCaixas(Elemento& e);
    void Desenha3D(Elemento& e);
    void Desenha(Elemento& e);
    // The grid column (from 1) of a position, in the grid's units once multiplied by `fg`.
    int ColunaGrade(double v, double fg) const;
    // The grid's line (from 0) that holds a position y.
    int LinhaGrade(double y, double fg) const;
    // A right edge in characters of the grid: an edge of the run less than half a character
    // away, else itself.
    double BordaDireita(double borda);
    void ExportaGrade(Elemento& e);
    // Lays the page's lines anew so that each column of texts stands alike on all of them.
    void AssentaColunas();
    void AssentaRegras();
    void ExportaTabela(Elemento& e);
    void ExportaHtml(Elemento& e);
    QImage RecortaFigura(Elemento& e);

    void ControlaRelatorio(const ComandoRelatorio& comando, Elemento& e);
    void AplicaParametros(const ComandoRelatorio& comando, Elemento& e);
    void InicioRel(Elemento& e);
    void Pagina(Elemento& e);
    void GravaPagina(Elemento& e);
    void FimRel(Elemento& e);
    void MedeGrade(Elemento& e);
    void GravaLinhasTabela(Elemento& e);
    void GravaFiguraPagina(Elemento& e);
    void ImprimeGradeNaSaida(Elemento& e);
    void ImprimeGradeNaImpressora(Elemento& e);

    // Writes one line (CR LF) or a piece of a line to the open file; a failed write is
    // recorded once.
    void Escreve(const QString& texto, bool fimDeLinha = true);
    void RegistraFalha(long numero, const QString& texto);
    // A picture file that was not written, with the writer's reason (which names the file, the
    // live database's refusal included); a plain word naming it when the writer gave none.
    void RegistraFalhaFigura(const QString& caminho, const QString& erro);
    void AcrescentaArquivo(const QString& caminho);
    // A picture file of the run (a page, a picture of an HTML page) made by `grava` into the run's
    // private folder, where it waits for the end of the run (FimRel) before taking its name.
    void FiguraDaRodada(const QString& caminho,
                        const std::function<bool(const QString& arquivo, QString& erro)>& grava);
    // Puts the files of a run that ended whole under their names, all or none: its pictures
    // (ArquivosJuntos), then its HTML, Texto or Word file. The first that cannot take its name is
    // the run's failure, and every name keeps what it held.
    void PoeArquivos(Elemento& e);
    // A picture that could not take its name: the ones put already go back, and the run's failure
    // says that nothing was written (or which older file could not be put back).
    void FalhaDasFiguras(ArquivosJuntos& figuras, const QString& erro);

    EstadoExportacao estado_;
    std::shared_ptr<const MedidorTexto> medidor_;
    FabricaImpressoraTexto fabricaTexto_;
    ObservadorElementos observador_;
    std::unique_ptr<FormataCampos> formatador_;
    std::unique_ptr<ReportSurface> impressoraPadrao_;
    QImage rascunho_; // the scratch surface text is measured on
    // The fonts last used on an output, made for its device, and the widths measured with
    // them: an element measures its text several times over (the width limit, the alignment,
    // the drawing), and every page repeats its headings and many of its values. A font made
    // afresh would look its glyphs up again at every measure.
    struct FonteMedida {
        const MedidorTexto* medidor = nullptr;
        const QPaintDevice* dispositivo = nullptr;
        int dpiX = 0, dpiY = 0;
        FonteSaida fonte;
        QFont qfont;
        QHash<QString, double> larguras;
    };
    FonteMedida& Medida(const FonteSaida& fonte, const QPaintDevice* dispositivo) const;
    mutable std::vector<FonteMedida> fontesMedidas_;
    mutable qsizetype largurasGuardadas_ = 0;
    bool emEventos_ = false;
};

// The program's one report engine.
ReportEngine& MotorRelatorio();

// ImprimeItem of the program's engine.
double ImprimeItem(const QVariant& valor, double x, double y, QString& atributos, ReportSurface* saida,
                   const QString& mascara, int& vgExporta, int& tipoImpressao, int& vgProcuraPg);

} // namespace zorv
