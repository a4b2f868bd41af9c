#pragma once
// The ways the program writes a file a person names (a report exported in each format, a query's
// data, a text print sent to a file, a PDF print, a stored media file, a graph's picture), as
// tables the tests of those files walk, over the program's live SQLite database in a fresh home.
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <functional>
#include <optional>
#include <vector>

#include "ApoioRelatorio.h"
#include "BancoVivoTeste.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "GErro.h"
#include "GRecordSet.h"
#include "Grafico.h"
#include "ImpressaoTextoArquivo.h"
#include "ImprimeTexto.h"
#include "Janelas.h"
#include "MidiaArmazenada.h"
#include "Recursos.h"
#include "RelatorioGrade.h"
#include "RoteiroModal.h"

namespace zorv::teste {

// One writer: given `dado`, it writes the name plus `sufixoEscrito` (a page number, ".pdf")
// when named `dado` plus `sufixoDado`, and answers what it told the person.
struct Gravador {
    const char* nome;
    QString sufixoDado, sufixoEscrito;
    std::function<QString(const QString& dado)> grava;
};

// The rows of the colours' table exported as delimited text, as the grid's export writes them.
inline QString ExportaCores(GDataBase* banco, const QString& destino) {
    GRecordSet rs;
    rs.SetDataBase(banco);
    rs.SetSource(QStringLiteral("SELECT * FROM [Cor]"));
    DefinicaoGrade def;
    def.expressoes = QStringList{QStringLiteral("*")};
    return ExportaTextoDados(def, rs, destino, false, QStringLiteral(";"), QStringLiteral("\""));
}

class GravadoresDoUsuario : public RelatorioTeste {
protected:
    void SetUp() override {
        RelatorioTeste::SetUp();
        ASSERT_TRUE(AbreArquivoRecursos());
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        banco.emplace(casa);
        // No system printer here: the program's printer writes PDF files.
        ImpressoraPrograma().setOutputFormat(QPrinter::PdfFormat);
        ImpressoraPrograma().setOutputFileName(QString());
    }
    void TearDown() override {
        DefinePerguntaArquivoPdf(nullptr);
        ImpressoraPrograma().setOutputFileName(QString());
        banco.reset();
        FechaArquivoRecursos();
        RelatorioTeste::TearDown();
    }

    // A one-page report exported to `destino`; what the run recorded as its failure.
    QString Exporta(int exporta, const QString& destino) {
        saida->LimpaFalha();
        Inicia(exporta, kImpressaoGrafico, destino);
        Pagina(1, exporta);
        Item(QStringLiteral("Ordem de serviço"), 10, 10, QString(), exporta);
        GravaPagina(exporta);
        Fim(exporta);
        return saida->FalhaTexto;
    }

    // A one-page report drawn on the program's printer, which writes the PDF named, as a report
    // window prints; what the run recorded as its failure, or the message of a job refused.
    QString ImprimeRelatorio(const QString& dado) {
        ImpressoraPrograma().setOutputFileName(dado);
        QString aviso;
        RoteiroModal roteiro;
        roteiro.Quando<QMessageBox>(QStringLiteral("recusa"), [&aviso](QMessageBox* m) {
            aviso = m->text();
            m->accept();
        });
        const TrabalhoImpressao trabalho(QStringLiteral("Relatório"));
        if (!trabalho.Iniciado()) return QStringLiteral("trabalho não iniciado: ") + aviso;
        auto s = ReportSurface::Impressora(ImpressoraPrograma());
        Inicia(kExportaNenhum, kImpressaoGrafico, QString(), false, s.get());
        Pagina(1, kExportaNenhum, kImpressaoGrafico, -2, s.get());
        Item(QStringLiteral("Ordem de serviço"), 10, 10, QString(), kExportaNenhum, kImpressaoGrafico, 0,
             QString(), s.get());
        GravaPagina(kExportaNenhum, kImpressaoGrafico, s.get());
        Fim(kExportaNenhum, kImpressaoGrafico, s.get());
        s->Termina();
        ImpressoraPrograma().setOutputFileName(QString());
        return s->FalhaTexto;
    }

    // A PDF job drawing one page, as the program prints; the message the person was shown.
    static QString ImprimePdf() {
        RoteiroModal roteiro;
        QString aviso;
        roteiro.Quando<QMessageBox>(QStringLiteral("recusa"), [&aviso](QMessageBox* m) {
            aviso = m->text();
            m->accept();
        });
        const TrabalhoImpressao trabalho(QStringLiteral("Relatório"));
        if (trabalho.Iniciado()) {
            QPainter pintor(&ImpressoraPrograma());
            pintor.drawText(QPointF(20, 20), QStringLiteral("Relatório"));
            pintor.end();
            // As every print of the program ends its job.
            if (const QString erro = ConcluiArquivoImpressao(ImpressoraPrograma()); !erro.isEmpty())
                return erro;
        }
        return aviso;
    }

    // A text print's page sent to a file where no printer is installed: a PDF, or plain text for
    // a ".txt" name.
    static QString ImprimeTextoEm(const QString& dado) {
        ImpressaoTextoArquivo arquivo(dado, ImpressoraPrograma().pageLayout(), QStringLiteral("Relatório"));
        arquivo.Pagina({QStringLiteral("Ordem de serviço")}, 80);
        return arquivo.Termina() ? QString() : arquivo.Erro();
    }

    static QString Descricao(const std::function<void()>& passo) {
        try {
            passo();
        } catch (const GErro& e) {
            return e.Descricao();
        }
        return {};
    }

    // Every writer of the program's own files and of its print jobs.
    std::vector<Gravador> Gravadores() {
        std::vector<Gravador> gravadores = GravadoresDeArquivo();
        for (Gravador& g : GravadoresDaImpressora())
            gravadores.push_back(std::move(g));
        return gravadores;
    }

    // The writers that write the file's bytes themselves.
    std::vector<Gravador> GravadoresDeArquivo() {
        const auto exporta = [this](int formato) {
            return [this, formato](const QString& dado) { return Exporta(formato, dado); };
        };
        return {
            {"relatório em HTML", {}, {}, exporta(kExportaHtml)},
            {"relatório em texto", {}, {}, exporta(kExportaTexto)},
            {"relatório em Word", {}, {}, exporta(kExportaWord)},
            {"relatório em JPG", QStringLiteral(".jpg"), QStringLiteral(" 1.jpg"), exporta(kExportaJpg)},
            {"relatório em GIF", QStringLiteral(".gif"), QStringLiteral(" 1.gif"), exporta(kExportaGif)},
            {"relatório em BMP", QStringLiteral(".bmp"), QStringLiteral(" 1.bmp"), exporta(kExportaBmp)},
            {"dados da consulta",
             {},
             {},
             [this](const QString& dado) { return ExportaCores(banco->Conexao(), dado); }},
            {"impressão em texto para arquivo",
             {},
             {},
             [this](const QString& dado) {
                 ImprimeTexto impressora(
                     RawPrintSink::Arquivo(casa.Arquivo(QStringLiteral("impressora.prn"))));
                 impressora.ParaArquivo = true;
                 impressora.ArquivoSaida = dado;
                 return Descricao([&] {
                     impressora.Imprime(QStringLiteral("Ordem de serviço"));
                     impressora.EndDoc();
                 });
             }},
            {"impressão em texto num PDF", {}, {}, &ImprimeTextoEm},
            {"impressão em texto num .txt", QStringLiteral(".txt"), QStringLiteral(".txt"), &ImprimeTextoEm},
            {"mídia exportada",
             {},
             {},
             [](const QString& dado) {
                 const QByteArray coluna =
                     CodificaMidia(QStringLiteral("nota.txt"), QByteArray("conteúdo da nota"));
                 return Descricao([&] { GravaMidiaEmArquivo(coluna, dado); });
             }},
        };
    }

    // The PDF files the program's printer writes when there is no system printer.
    static std::vector<Gravador> GravadoresDaImpressora() {
        return {
            {"PDF pedido ao imprimir",
             {},
             QStringLiteral(".pdf"),
             [](const QString& dado) {
                 DefinePerguntaArquivoPdf([dado](const QString&) { return dado; });
                 return ImprimePdf();
             }},
            {"PDF da impressora",
             {},
             {},
             [](const QString& dado) {
                 ImpressoraPrograma().setOutputFileName(dado);
                 const QString aviso = ImprimePdf();
                 ImpressoraPrograma().setOutputFileName(QString());
                 return aviso;
             }},
        };
    }

    // The graph window's picture files, BMP and SVG; what the chart said when nothing was saved.
    static std::vector<Gravador> GravadoresDeGrafico() {
        const auto grafico = [](JanelaGrafico::Formato formato) {
            return [formato](const QString& dado) {
                Grafico grafico;
                if (grafico.GravaArquivo(dado, formato)) return QString();
                return grafico.ErroGravacao().isEmpty() ? dado : grafico.ErroGravacao();
            };
        };
        return {{"gráfico em BMP", {}, {}, grafico(JanelaGrafico::Bmp)},
                {"gráfico em SVG", {}, {}, grafico(JanelaGrafico::Svg)}};
    }

    std::optional<BancoVivo> banco;
};

} // namespace zorv::teste
