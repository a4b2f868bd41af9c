/*
 * Runs the report commands that control an export. ControlaRelatorio takes each command
 * (INICIOREL, PAGINA, GRAVAPAGINA, FIMREL), applies its parameters to the shared estado_, and
 * sends it to the step of the same name, with only the run recorded as dono reaching it until
 * FimRel clears it. InicioRel opens the text or HTML file beside its name and measures the
 * character grid, Pagina starts each page and GravaPagina writes out its grid, table or picture.
 * Page pictures wait in a temporary folder. PoeArquivos puts them and the main file under their
 * names together, and only when the run ended whole. The first failure of a run is kept in estado_
 * and handed to the output at FimRel.
 */
#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QProgressBar>
#include <cmath>

#include "ArquivoAtomico.h"
#include "ArquivosJuntos.h"
#include "Contexto.h"
#include "EscritorDocx.h"
#include "GErro.h"
#include "ImprimeTexto.h"
#include "IntelJpg.h"
#include "Numeros.h"
#include "Recursos.h"
#include "Relogio.h"
#include "ReportEngineInterno.h"
#include "ReportWindow.h"
#include "SaveGIF.h"
#include "Twips.h"
#include "VbDate.h"
#include "Win1252.h"
#include "frmGauge.h"

namespace zorv {

EstadoExportacao::EstadoExportacao() = default;
EstadoExportacao::~EstadoExportacao() = default;

namespace {

constexpr double kAlturaLinhaTexto = 235;     // twips of a "Texto" line on the window or printer
constexpr double kMargemEsquerdaFigura = 260; // twips of blank before a page picture
// Twips of blank above a page picture; GravaFiguraPagina turns this and the left margin into
// pixels with tpy and tpx.
constexpr double kMargemTopoFigura = 360;

// "Temp.jpg" and page 1 give "Temp 1.jpg"; without an extension the number goes at the end.
QString NomeFiguraPagina(const QString& destino, int pagina) {
    const qsizetype barra = destino.lastIndexOf(QLatin1Char('/'));
    const qsizetype ponto = destino.lastIndexOf(QLatin1Char('.'));
    const QString numero = QLatin1Char(' ') + QString::number(pagina);
    // No dot after the last slash, or none at all (both indexes -1), puts the number at the end,
    // so "/tmp/a.b/Temp" gives "/tmp/a.b/Temp 1" and not "/tmp/a 1.b/Temp".
    if (ponto <= barra) return destino + numero;
    return destino.left(ponto) + numero + destino.mid(ponto);
}

} // namespace

// Only the first failure of a run is kept: later ones are dropped until InicioRel clears
// falhaNumero, with zero meaning no failure.
void ReportEngine::RegistraFalha(long numero, const QString& texto) {
    if (estado_.falhaNumero != 0) return;
    estado_.falhaNumero = numero;
    estado_.falhaTexto = texto;
}

// Builds a list of paths each ended by '|', only when ENVIAEMAIL was set. A '|' is put before both
// the list and the item, so "ab.txt|" does not count as already holding "b.txt|".
void ReportEngine::AcrescentaArquivo(const QString& caminho) {
    if (!estado_.enviaEmail) return;
    const QString item = caminho + QLatin1Char('|');
    if (!(QLatin1Char('|') + estado_.arquivosExportados).contains(QLatin1Char('|') + item))
        estado_.arquivosExportados += item;
}

// With no open file (pages handed to PaginaDeTexto, a file that could not open, or a picture or
// Word export), the text is dropped. Lines go out in Windows-1252 with CRLF.
void ReportEngine::Escreve(const QString& texto, bool fimDeLinha) {
    if (!estado_.arquivo) return;
    QFile& arquivo = estado_.arquivo->Arquivo();
    // After a write that fell short the file will not be put in place: nothing more goes in, and
    // the end of the run says why.
    if (arquivo.error() != QFileDevice::NoError) return;
    QString linha = texto;
    if (fimDeLinha) linha += QStringLiteral("\r\n");
    arquivo.write(ParaWin1252(linha));
}

// Every control command marks the element as giving no result. The parameters are applied before
// the step runs, so the parameters INICIOREL carries are in place when InicioRel reads them.
void ReportEngine::ControlaRelatorio(const ComandoRelatorio& comando, Elemento& e) {
    e.semResultado = true;
    const bool inicio = comando.comando == QLatin1String("INICIOREL");
    // Only the run that opened the export reaches it; another run's start is refused.
    if (estado_.dono && estado_.dono != e.saida) {
        if (inicio)
            e.saida->RegistraFalha(kErroExportacaoEmCurso,
                                   QStringLiteral("Outro relatório está sendo exportado. Aguarde o fim dele e tente de novo."));
        return;
    }
    // With no owning run, only a start is taken; a stray PAGINA or FIMREL does nothing.
    if (!estado_.dono && !inicio) return;
    AplicaParametros(comando, e);
    if (inicio) InicioRel(e);
    else if (comando.comando == QLatin1String("PAGINA")) Pagina(e);
    else if (comando.comando == QLatin1String("GRAVAPAGINA")) GravaPagina(e);
    else if (comando.comando == QLatin1String("FIMREL")) FimRel(e);
}

void ReportEngine::AplicaParametros(const ComandoRelatorio& comando, Elemento& e) {
    EstadoExportacao& s = estado_;
    // For Word and every export kind numbered after it, page width and height are divided by e.f
    // and truncated with Int.
    const bool emMm = e.exporta >= kExportaWord;
    for (const auto& [nome, valor] : comando.parametros) {
        if (nome == QLatin1String("TITULO")) {
            s.titulo = valor;
        } else if (nome == QLatin1String("DESTINO")) {
            s.destino = valor;
            const qsizetype barra = valor.lastIndexOf(QLatin1Char('/'));
            // A destination without a folder exports into the current directory, ended by a slash.
            s.pastaExportacao = barra >= 0 ? valor.left(barra + 1) : QDir::currentPath() + QLatin1Char('/');
        } else if (nome == QLatin1String("NRPG")) {
            s.nrPagina = CLng(NumeroRelatorio(valor));
        } else if (nome == QLatin1String("NRMOSTRAR")) {
            s.nrMostrar = CLng(NumeroRelatorio(valor));
        } else if (nome == QLatin1String("LARGURA")) {
            s.larguraPagina = NumeroRelatorio(valor);
            if (emMm) s.larguraPagina = Int(s.larguraPagina / e.f);
        } else if (nome == QLatin1String("ALTURA")) {
            s.alturaPagina = NumeroRelatorio(valor);
            if (emMm) s.alturaPagina = Int(s.alturaPagina / e.f);
        } else if (nome == QLatin1String("CABECALHO")) {
            s.cabecalho = NumeroRelatorio(valor) != 0;
        } else if (nome == QLatin1String("PAPEL")) {
            const PapelRelatorio p = LePapel(valor);
            s.papelAltura = p.altura;
            s.papelLargura = p.largura;
            s.orientacao = p.orientacao;
        } else if (nome == QLatin1String("ENVIAEMAIL")) {
            s.enviaEmail = NumeroRelatorio(valor) != 0;
            s.arquivosExportados.clear();
        } else if (nome == QLatin1String("SEMCONTROLAPG")) {
            // The grid is cut back to the line e.y reaches. For example, e.y·e.f = 1000 and
            // alturaLinha = 235 give Int(4.25) = 4, so manter = 3 and the list keeps 4 entries:
            // the unused entry 0 and 3 lines.
            if (NumeroRelatorio(valor) != 0 && s.alturaLinha > 0) {
                const int manter = std::max(0, int(Int(e.y * e.f / s.alturaLinha)) - 1);
                while (s.linhasPagina.size() > manter + 1) s.linhasPagina.removeLast();
            }
        }
        // FUNDO is read and has no effect.
    }
    // nrMostrar of -1 means "show the page number itself", which InicioRel sets for HTML.
    if (s.nrMostrar == -1) s.nrMostrar = s.nrPagina;
}

// Clears everything a previous run left. Titulo, destino and the other parameters are left alone,
// since AplicaParametros has already set this run's values.
void ReportEngine::InicioRel(Elemento& e) {
    EstadoExportacao& s = estado_;
    s.arquivo.reset();
    s.documento.reset();
    s.figuras.clear();
    s.pastaFiguras.reset();
    s.paginasDaRodada = 0;
    s.falhaNumero = 0;
    s.falhaTexto.clear();
    s.elementos.clear();
    s.linhasPagina.clear();
    s.regrasPagina.clear();
    s.bordasDireitas.clear();
    s.dono = e.saida;
    // A text print without a printer takes the text export's pages, and no file of its own.
    const bool paginasEntregues = e.exporta == kExportaTexto && e.saida->PaginaDeTexto;
    // On a failed open, s.arquivo stays empty, so every later Escreve is dropped and FimRel
    // reports the failure.
    if ((e.exporta == kExportaHtml || e.exporta == kExportaTexto) && !paginasEntregues) {
        if (s.destino.isEmpty()) {
            // The default file goes in the application folder, named ExpTemp.html or ExpTemp.txt
            // by export kind.
            s.destino = ctx().g_dir_app + QStringLiteral("ExpTemp.") +
                        (e.exporta == kExportaHtml ? QStringLiteral("html") : QStringLiteral("txt"));
            s.pastaExportacao = ctx().g_dir_app;
        }
        // Written beside the name and put in place at the end only when whole.
        auto arquivo = std::make_unique<ArquivoAtomico>(s.destino, ArquivoAtomico::kModoDoUsuario);
        if (arquivo->Abre())
            s.arquivo = std::move(arquivo);
        else
            RegistraFalha(kErroArquivoExportacao, arquivo->Erro());
    }
    if (e.exporta == kExportaHtml || e.exporta == kExportaWord) {
        s.contadorElementos = 0;
        if (e.exporta == kExportaHtml) {
            // Page size in pixels: twips divided by twips per pixel, both rounded with CLng first.
            s.larguraPaginaPx = CLng(s.larguraPagina) / double(CLng(e.tpx));
            s.alturaPaginaPx = CLng(s.alturaPagina) / double(CLng(e.tpy));
            s.topoPagina = 0;
            // Set after the parameters, so an NRPG given with INICIOREL does not hold for HTML.
            s.nrPagina = 0;
            s.nrMostrar = -1;
            Escreve(QStringLiteral("<html>"));
            Escreve(QStringLiteral("<head>"));
            Escreve(QStringLiteral("<title>") + s.titulo + QStringLiteral("</title>"));
            Escreve(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"));
            Escreve(QStringLiteral("</head>"));
            Escreve(QStringLiteral("<body bgcolor=\"#FFFFFF\">"));
        } else {
            s.fontePadrao = e.saida->Fonte;
        }
        s.fonteTag.clear();
        s.estiloAbre.clear();
        s.estiloFecha.clear();
    }
    // The grid is measured for text and Word exports and for any text print, before any page
    // starts.
    if (e.exporta == kExportaTexto || e.exporta == kExportaWord || e.tipo == kImpressaoTexto) MedeGrade(e);
    if (e.exporta == kExportaTexto && s.cabecalho) {
        Escreve(QStringLiteral("**"));
        Escreve(QStringLiteral("**  Nome do sistema         : ") + CarregaResString(1020));
        Escreve(QStringLiteral("**  Exportação de relatório : ") + s.titulo);
    }
}

void ReportEngine::MedeGrade(Elemento& e) {
    EstadoExportacao& s = estado_;
    const QString x = QStringLiteral("X");
    const QPaintDevice* dispositivo = e.saida->Dispositivo();
    const QFont fonteSaida = e.saida->Fonte.ParaQFont();
    double altura = s.alturaPagina, largura = s.larguraPagina;
    if (e.exporta == kExportaTexto) {
        // The height and width of "X" in the output font, measured on the output device, set the
        // size of a grid cell.
        s.alturaLinha = medidor_->Altura(fonteSaida, x, dispositivo);
        s.larguraCaractere = medidor_->Largura(fonteSaida, x, dispositivo);
    } else if (e.exporta == kExportaNenhum) {
        // A text print without export uses a fixed line height and the width of "X" in the grid
        // font.
        s.alturaLinha = kAlturaLinhaTexto;
        s.larguraCaractere = medidor_->Largura(FonteDaGrade().ParaQFont(), x, dispositivo);
    } else if (e.exporta == kExportaHtml) {
        // The measure is divided by e.f, multiplied back and rounded with CLng, then turned into
        // pixels with tpy, the same as the page size in pixels.
        s.alturaLinha = CLng(medidor_->Altura(fonteSaida, x, dispositivo) / e.f * e.f) / double(CLng(e.tpy));
        s.larguraCaractere = CLng(medidor_->Largura(fonteSaida, x, dispositivo) / e.f * e.f) / double(CLng(e.tpx));
        altura = s.alturaPaginaPx > 0 ? s.alturaPaginaPx : CLng(s.alturaPagina) / double(CLng(e.tpy));
        largura = s.larguraPaginaPx > 0 ? s.larguraPaginaPx : CLng(s.larguraPagina) / double(CLng(e.tpx));
    } else {
        s.alturaLinha = medidor_->Altura(fonteSaida, x, dispositivo) / e.f;
        s.larguraCaractere = medidor_->Largura(fonteSaida, x, dispositivo) / e.f;
    }
    // A zero measure would divide by zero, so the lines and columns per page stay as they were.
    if (s.alturaLinha <= 0 || s.larguraCaractere <= 0) return;
    if (e.exporta == kExportaNenhum)
        s.linhasPorPagina = int(Int((altura + 56.7) / kAlturaLinhaTexto)) + 1;
    else
        s.linhasPorPagina = int(Int(altura / s.alturaLinha)) + 1;
    s.colunasPorPagina = int(Int(largura / s.larguraCaractere)) + 1;
}

void ReportEngine::Pagina(Elemento& e) {
    EstadoExportacao& s = estado_;
    // Counted so FimRel puts no files for a run that began no page.
    ++s.paginasDaRodada;
    if (e.exporta == kExportaWord) {
        s.elementos.clear();
        // The document is made on the first page. A later page only breaks the page, and page 1
        // with a document already open adds nothing.
        if (s.nrPagina == 1 || !s.documento) {
            if (!s.documento) s.documento = std::make_unique<EscritorDocx>(s.papelLargura, s.papelAltura, s.orientacao);
        } else {
            s.documento->QuebraPagina();
        }
    }
    if (e.exporta == kExportaTexto || e.tipo == kImpressaoTexto) {
        if (e.exporta == kExportaTexto && s.cabecalho) {
            const QDateTime agora = Agora();
            const QString sistema = CarregaResString(1020);
            Escreve(QStringLiteral("**"));
            Escreve(QStringLiteral("**  Página: ") + QString::number(s.nrPagina));
            Escreve(QStringLiteral("**"));
            Escreve(QStringLiteral("**  Data:  ") + agora.toString(QStringLiteral("dd/MM/yyyy")) +
                    QStringLiteral("   Hora: ") + agora.toString(QStringLiteral("hh:mm")));
            Escreve(QStringLiteral("**"));
            // A row of stars 30 wider than the longer of the system name and the title.
            Escreve(QString(int(std::max(sistema.size(), s.titulo.size())) + 30, QLatin1Char('*')));
            Escreve(QString());
        }
        if (e.exporta != kExportaHtml) {
            s.linhasPagina = QStringList();
            // linhasPorPagina + 1 empty lines. Entry 0 is never written out: GravaPagina and the
            // printers read from entry 1.
            for (int i = 0; i <= s.linhasPorPagina; ++i) s.linhasPagina.append(QString());
            s.regrasPagina.clear();
        }
        s.elementos.clear();
    }
    if (e.exporta == kExportaHtml && e.tipo == kImpressaoGrafico) {
        // Pages stack down the HTML with a 3-pixel gap: page 3 of a 1000-pixel page starts at 2 ×
        // 1003 = 2006.
        s.topoPagina = (s.nrPagina - 1) * (s.alturaPaginaPx + 3);
        Escreve(QStringLiteral("<div id=\"Pag") + QString::number(s.nrMostrar) +
                QStringLiteral("\" style=\"position:absolute; left:0px; top:") + NumeroHtml(s.topoPagina) +
                QStringLiteral("px; width:") + NumeroHtml(s.larguraPaginaPx) + QStringLiteral("px; height:") +
                NumeroHtml(s.alturaPaginaPx) +
                QStringLiteral("px; z-index:1; background-color:#FFFFFF; border: 0px solid #000000; "
                               "visibility:INHERIT\"></div>"));
    }
}

void ReportEngine::GravaPagina(Elemento& e) {
    EstadoExportacao& s = estado_;
    // The columns and rules are settled before any form of the page goes out.
    AssentaColunas();
    AssentaRegras();
    if (e.exporta == kExportaTexto && e.saida->PaginaDeTexto) {
        e.saida->PaginaDeTexto(s.linhasPagina.mid(1, s.linhasPorPagina), s.colunasPorPagina);
    } else if (e.exporta == kExportaTexto) {
        for (int i = 1; i <= s.linhasPorPagina && i < s.linhasPagina.size(); ++i)
            Escreve(SemBrancosFinais(s.linhasPagina[i]));
        Escreve(QString());
    } else if (e.exporta == kExportaWord || (e.exporta == kExportaHtml && e.tipo == kImpressaoTexto)) {
        GravaLinhasTabela(e);
    } else if (e.tipo == kImpressaoTexto && e.exporta == kExportaNenhum) {
        if (e.saida->EhImpressora()) ImprimeGradeNaImpressora(e);
        else ImprimeGradeNaSaida(e);
    } else if (e.exporta >= kExportaJpg) {
        if (e.tipo == kImpressaoTexto) ImprimeGradeNaSaida(e);
        GravaFiguraPagina(e);
    }
}

void ReportEngine::ImprimeGradeNaSaida(Elemento& e) {
    EstadoExportacao& s = estado_;
    QPainter& p = e.saida->Painter();
    const QFont fonte = FonteDaGrade().ParaQFont();
    e.saida->Fonte = FonteDaGrade();
    e.saida->CurrentX = 0;
    e.saida->CurrentY = 0;
    p.setFont(fonte);
    p.setPen(Qt::black);
    const QFontMetricsF fm(fonte, p.device());
    double y = 0;
    for (int i = 1; i <= s.linhasPorPagina && i < s.linhasPagina.size(); ++i) {
        // Each line is drawn at its baseline, y plus the ascent, and y moves down one line height.
        p.drawText(QPointF(0, y + fm.ascent()), SemBrancosFinais(s.linhasPagina[i]));
        y += fm.height();
    }
    // The output's CurrentY is left below the last line, turned back from device units with tpy
    // and e.f.
    e.saida->CurrentY = y * e.tpy / e.f;
}

void ReportEngine::ImprimeGradeNaImpressora([[maybe_unused]] Elemento& e) {
    EstadoExportacao& s = estado_;
    try {
        // With no fabricaTexto_ set, the printer is made with nullptr.
        ImprimeTexto impressora(fabricaTexto_ ? fabricaTexto_() : nullptr);
        // A line the grid let grow past the page's columns (texts kept whole) goes out whole.
        int largura = s.colunasPorPagina;
        for (const QString& l : std::as_const(s.linhasPagina))
            largura = std::max(largura, int(ImprimeTexto::ConverteAcentos(SemBrancosFinais(l)).size()));
        impressora.SetLargLinha(largura);
        // The line count is held to the range 1 to 127.
        impressora.SetMaxLinhas(std::clamp(s.linhasPorPagina, 1, 127));
        for (int i = 1; i <= s.linhasPorPagina && i < s.linhasPagina.size(); ++i)
            impressora.Imprime(SemBrancosFinais(s.linhasPagina[i]) + QStringLiteral("\r\n"));
        impressora.EndDoc();
    } catch (const GErro& erro) {
        RegistraFalha(erro.Numero(), erro.Descricao());
    }
}

void ReportEngine::GravaFiguraPagina(Elemento& e) {
    EstadoExportacao& s = estado_;
    QImage* saidaImg = e.saida->Imagem();
    // Once a page could not be made, or the run failed otherwise, nothing of it will take a name.
    if (!saidaImg || s.falhaNumero != 0 || e.saida->Abandonada()) return;
    const QString caminho = NomeFiguraPagina(s.destino, s.nrPagina);
    // The page with a blank margin at its left and top, as the picture files have it.
    const int mx = CLng(kMargemEsquerdaFigura / e.tpx), my = CLng(kMargemTopoFigura / e.tpy);
    const int w = CLng(s.larguraPagina * e.f / e.tpx) + mx, h = CLng(s.alturaPagina * e.f / e.tpy) + my;
    // The page is copied out with room for the margins, the output cleared, and the copy drawn
    // back shifted by the margins; pagina then holds the shifted page, whole.
    const QImage copia = saidaImg->copy(0, 0, w, h);
    QPainter& p = e.saida->Painter();
    e.saida->Limpa();
    p.drawImage(mx, my, copia);
    const QImage pagina = saidaImg->copy();
    // The picture is written into the run's temporary folder, and it takes its name only in
    // PoeArquivos.
    FiguraDaRodada(caminho, [&](const QString& arquivo, QString& erro) {
        if (e.exporta == kExportaJpg) return GravaFiguraJpg(pagina, arquivo, erro);
        if (e.exporta == kExportaBmp) {
            QByteArray bmp;
            QBuffer memoria(&bmp);
            // The BMP is made in memory and then written whole, readable by its owner alone.
            return memoria.open(QIODevice::WriteOnly) && pagina.save(&memoria, "BMP") &&
                   GravaArquivoAtomico(arquivo, bmp, 0600, &erro);
        }
        SaveGIF gif;
        QPointer<frmGauge> gauge = e.saida->vgFG;
        if (gauge && gauge->pgb1) {
            // pgb1Tag holds "done|total". faixa is the share of the bar this picture takes, for
            // example 5 of 20 gives 25.
            const QStringList tag = gauge->pgb1Tag.split(QLatin1Char('|'));
            const double feitos = ValorNumerico(tag.value(0)), total = ValorNumerico(tag.value(1));
            const float inicio = float(gauge->pgb1->value());
            const float faixa = total > 0 ? float(feitos * 100 / total) : 0;
            gif.SetProgress(
                [gauge](double valor) {
                    // A QPointer is used because the gauge may be closed while events run. The
                    // callback returns whether the user asked to cancel.
                    if (!gauge) return true;
                    gauge->pgb1->setValue(int(std::min(valor, double(gauge->pgb1->maximum()))));
                    MotorRelatorio().ProcessaEventos();
                    return gauge && gauge->vgQuerCancelar;
                },
                inicio, faixa);
        }
        const bool gravou = gif.Grava(pagina, arquivo, true, 0xFFFFFF);
        erro = gif.Erro();
        return gravou;
    });
}

bool GravaFiguraJpg(const QImage& figura, const QString& arquivo, QString& erro) {
    IntelJpg jpg;
    // Warnings from the JPG writer are dropped; a failure still comes back through Erro.
    jpg.Aviso = [](const QString&) {};
    jpg.CreateFromPicture(figura);
    // Saved at quality 90.
    const bool gravou = jpg.SaveJPG(arquivo, 90);
    erro = jpg.Erro();
    return gravou;
}

void ReportEngine::FiguraDaRodada(const QString& caminho,
                                  const std::function<bool(const QString& arquivo, QString& erro)>& grava) {
    EstadoExportacao& s = estado_;
    // The temporary folder is made once, at the first picture of a run, and FimRel removes it.
    if (!s.pastaFiguras) s.pastaFiguras = std::make_unique<QTemporaryDir>();
    QString erro;
    if (!s.pastaFiguras->isValid()) {
        erro = s.pastaFiguras->errorString();
    } else {
        // Pending files are named by their order, 0, 1, 2 and so on. Each pair in s.figuras holds
        // the picture's own name and its pending file.
        const QString pendente = s.pastaFiguras->filePath(QString::number(s.figuras.size()));
        if (grava(pendente, erro)) {
            s.figuras.emplace_back(caminho, pendente);
            return;
        }
        // The writer names the file it wrote; the person knows the picture by its own name.
        erro.replace(pendente, caminho);
    }
    // Both an unusable folder and a failed write become the run's failure.
    RegistraFalhaFigura(caminho, erro);
}

void ReportEngine::PoeArquivos(Elemento& e) {
    EstadoExportacao& s = estado_;
    // The pictures first: they can be put back should the file itself fail to take its name.
    ArquivosJuntos figuras;
    for (const auto& [caminho, pendente] : s.figuras) {
        QFile feita(pendente);
        // A file that cannot be opened leaves its error set, so the check below catches it as it
        // catches a failed read.
        const QByteArray bytes = feita.open(QIODevice::ReadOnly) ? feita.readAll() : QByteArray();
        if (feita.error() != QFileDevice::NoError) {
            FalhaDasFiguras(figuras, QStringLiteral("Não foi possível ler a figura ") + caminho +
                                         QStringLiteral(": ") + feita.errorString());
            return;
        }
        if (!figuras.Poe(caminho, bytes)) {
            FalhaDasFiguras(figuras, figuras.Erro());
            return;
        }
    }
    if (s.arquivo) {
        if (e.exporta == kExportaHtml) {
            if (e.tipo == kImpressaoGrafico) Escreve(s.estiloFecha + QStringLiteral("</font>"));
            Escreve(QStringLiteral("</body>"));
            Escreve(QStringLiteral("</html>"));
        }
        // A failed Conclui leaves the name holding what it held before and records the disk
        // failure.
        if (!s.arquivo->Conclui()) RegistraFalha(kErroDiscoCheio, s.arquivo->Erro());
    }
    if (s.documento) {
        QString erro;
        if (!s.documento->Grava(s.destino, erro)) RegistraFalha(kErroArquivoExportacao, erro);
    }
    // Any failure in the file or the document undoes every picture already put, so no picture is
    // left without its file.
    if (s.falhaNumero != 0) {
        // The file says why; the pictures go back with it.
        const QStringList naoRepostas = figuras.Desfaz();
        if (!naoRepostas.isEmpty()) s.falhaTexto += QLatin1Char('\n') + naoRepostas.join(QLatin1Char('\n'));
        return;
    }
    // The older pictures kept aside are removed, and only now are the files listed for e-mail.
    figuras.Conclui();
    if (s.arquivo || s.documento) AcrescentaArquivo(s.destino);
    for (const auto& figura : s.figuras)
        AcrescentaArquivo(figura.first);
}

void ReportEngine::FalhaDasFiguras(ArquivosJuntos& figuras, const QString& erro) {
    const QStringList naoRepostas = figuras.Desfaz();
    // With every name back as it was, the message comes from NadaGravado for the destination.
    // Otherwise it is the error followed by each name not put back, one per line.
    if (naoRepostas.isEmpty())
        RegistraFalha(kErroArquivoExportacao, NadaGravado(estado_.destino, erro));
    else
        RegistraFalha(kErroArquivoExportacao, (QStringList{erro} + naoRepostas).join(QLatin1Char('\n')));
}

void ReportEngine::RegistraFalhaFigura(const QString& caminho, const QString& erro) {
    // A writer that gave no reason still gets a message naming the picture.
    RegistraFalha(kErroArquivoExportacao,
                  erro.isEmpty() ? QStringLiteral("Não foi possível gravar a figura ") + caminho : erro);
}

void ReportEngine::FimRel(Elemento& e) {
    EstadoExportacao& s = estado_;
    // A Word export whose document was never made, because PAGINA never came, has nothing to
    // write.
    if (e.exporta == kExportaWord && !s.documento)
        RegistraFalha(kErroArquivoExportacao,
                      QStringLiteral("Nenhuma página foi exportada para ") + s.destino);
    // The files of a run take their names only when it ended whole. One that failed, was cancelled
    // or began no page throws away what it made, and what stood under those names stays as it was.
    if (s.paginasDaRodada > 0 && s.falhaNumero == 0 && !e.saida->Abandonada()) PoeArquivos(e);
    s.arquivo.reset();
    s.documento.reset();
    s.figuras.clear();
    // Resetting the temporary folder removes the pending pictures, whether or not they were put
    // under their names.
    s.pastaFiguras.reset();
    if (s.enviaEmail) e.saida->vgArqExportados = s.arquivosExportados;
    if (s.falhaNumero != 0) e.saida->RegistraFalha(s.falhaNumero, s.falhaTexto);
    // Cleared last, so another run can start only after this one's failure has been handed on.
    s.dono = nullptr;
}

} // namespace zorv
