// Every writer of a file a person names (a report exported in each format, a query's data, a
// text print sent to a file, a PDF print, a stored media file) refuses a name that comes to a
// file of the live database: through a symbolic or hard link under another name and folder, a
// chain of links, a link to a file SQLite has not made yet, or the file's own name spelled
// another way. The refusal says why, and the database stays whole: the writers run after the
// name was chosen, so a link made meanwhile is caught where the file is written.
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>
#include <optional>

#include "ApoioRelatorio.h"
#include "BancoVivoTeste.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "GErro.h"
#include "GRecordSet.h"
#include "ImprimeTexto.h"
#include "Janelas.h"
#include "MidiaArmazenada.h"
#include "Recursos.h"
#include "RelatorioGrade.h"
#include "RoteiroModal.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class ArquivosDoBancoVivo : public RelatorioTeste {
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
        }
        return aviso;
    }

    std::optional<BancoVivo> banco;
};

// One way the program writes a file a person names: given `dado`, it writes the name plus
// `sufixo` (a page number, ".pdf"), and answers what it told the person.
struct Gravador {
    const char* nome;
    QString sufixoDado, sufixoEscrito;
    std::function<QString(const QString& dado)> grava;
};

QString Descricao(const std::function<void()>& passo) {
    try {
        passo();
    } catch (const GErro& e) {
        return e.Descricao();
    }
    return {};
}

} // namespace

TEST_F(ArquivosDoBancoVivo, EveryWriterRefusesTheDatabaseFilesThroughAnyName) {
    const auto exporta = [this](int formato) {
        return [this, formato](const QString& dado) { return Exporta(formato, dado); };
    };
    const Gravador gravadores[] = {
        {"relatório em HTML", {}, {}, exporta(kExportaHtml)},
        {"relatório em texto", {}, {}, exporta(kExportaTexto)},
        {"relatório em Word", {}, {}, exporta(kExportaWord)},
        {"relatório em JPG", QStringLiteral(".jpg"), QStringLiteral(" 1.jpg"), exporta(kExportaJpg)},
        {"relatório em GIF", QStringLiteral(".gif"), QStringLiteral(" 1.gif"), exporta(kExportaGif)},
        {"relatório em BMP", QStringLiteral(".bmp"), QStringLiteral(" 1.bmp"), exporta(kExportaBmp)},
        {"dados da consulta",
         {},
         {},
         [this](const QString& dado) {
             GRecordSet rs;
             rs.SetDataBase(banco->Conexao());
             rs.SetSource(QStringLiteral("SELECT * FROM [Cor]"));
             DefinicaoGrade def;
             def.expressoes = QStringList{QStringLiteral("*")};
             return ExportaTextoDados(def, rs, dado, false, QStringLiteral(";"), QStringLiteral("\""));
         }},
        {"impressão em texto para arquivo",
         {},
         {},
         [this](const QString& dado) {
             ImprimeTexto impressora(RawPrintSink::Arquivo(casa.Arquivo(QStringLiteral("impressora.prn"))));
             impressora.ParaArquivo = true;
             impressora.ArquivoSaida = dado;
             return Descricao([&] {
                 impressora.Imprime(QStringLiteral("Ordem de serviço"));
                 impressora.EndDoc();
             });
         }},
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
        {"mídia exportada",
         {},
         {},
         [](const QString& dado) {
             const QByteArray coluna =
                 CodificaMidia(QStringLiteral("nota.txt"), QByteArray("conteúdo da nota"));
             return Descricao([&] { GravaMidiaEmArquivo(coluna, dado); });
         }},
    };
    const QString recusa = CarregaResString(26001).section(QStringLiteral("[1]"), 1);
    ASSERT_FALSE(recusa.isEmpty());
    for (const Gravador& g : gravadores) {
        for (const BancoVivo::Nome& n : banco->Nomes(g.sufixoEscrito)) {
            const QString caso = QString::fromUtf8(g.nome) + QStringLiteral(", ") + n.caso;
            const QString dado = n.caminho.chopped(g.sufixoEscrito.size()) + g.sufixoDado;
            const std::string antes = banco->Estado();
            const QString aviso = g.grava(dado);
            EXPECT_EQ(banco->Estado(), antes) << caso.toStdString();
            EXPECT_TRUE(aviso.contains(recusa) && aviso.contains(QFileInfo(n.caminho).fileName()))
                << caso.toStdString() << ": " << aviso.toStdString();
        }
        banco->Intacto(QString::fromUtf8(g.nome));
    }
}
