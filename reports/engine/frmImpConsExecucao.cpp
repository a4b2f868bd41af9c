// The run of the grid print: options checked, a clone of the origin's rows, the pages drawn
// through the report engine (or the text data formats written), failures shown.
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QTemporaryDir>
#include <optional>

#include "Ampulheta.h"
#include "CaixaMensagem.h"
#include "GBotao.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "Janelas.h"
#include "LinguagemRelatorio.h"
#include "Recursos.h"
#include "Relogio.h"
#include "ReportEngine.h"
#include "ReportForm.h"
#include "TipoColuna.h"
#include "frmGauge.h"
#include "frmImpCons.h"

namespace zorv {

namespace {

// Runs the grid print that frmImpCons sets up. botOk_Click has Executar vet the options, replaces
// rs_ with a clone of the origin's recordset and passes the chosen destination to
// ProssegueExecucao. That method either writes the plain text formats through ExportaDados or
// builds a RelatorioGrade in ExecutaRelatorio, which wraps the pages in INICIOREL, PAGINA,
// GRAVAPAGINA and FIMREL commands and records in indice_ where each page starts. The preview later
// asks DesenhaPagina for pages by number, which draws again from that index, so relatorio_, rs_,
// indice_ and fimIndexado_ must stay in step between runs. Failures come back as "number -
// description" text.
constexpr double kTwipsPorMmImpConsExecucao = 1440.0 / 25.4;

// Formats with four decimals, then drops trailing zeros and a bare point, so 2.5 gives "2.5" and
// 16838.0 gives "16838"; the command parameters below are built with it.
QString NumImpConsExecucao(double v) {
    QString t = QString::number(v, 'f', 4);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    return t;
}

} // namespace

// Builds the definition that RelatorioGrade and ExportaTextoDados read: the origin window's title,
// the grid's columns, the break expressions (a lone "*" when none was confirmed), general totals
// from the rows selected in lstTotal, and break totals, plus the page size, labels and the moment
// of the run.
DefinicaoGrade frmImpCons::Definicao() const {
    DefinicaoGrade d;
    d.titulo = vgFrmOrigem ? vgFrmOrigem->windowTitle() : QString();
    d.colunas = ColunasDaGrade();
    d.expressoes = expressoes_.isEmpty() ? QStringList(QStringLiteral("*")) : expressoes_;
    // Returns the position of the column whose title (porTitulo) or field equals nome, or -1;
    // names that match no column are dropped below without any message.
    const auto indice = [&](const QString& nome, bool porTitulo) {
        for (int i = 0; i < int(d.colunas.size()); ++i)
            if ((porTitulo ? d.colunas[size_t(i)].titulo : d.colunas[size_t(i)].campo) == nome) return i;
        return -1;
    };
    for (int r = 0; r < lstTotal->count(); ++r)
        if (lstTotal->item(r)->isSelected()) {
            // General totals are matched by field name, break totals by column title.
            const int i = indice(lstTotal->item(r)->text(), false);
            if (i >= 0) d.totaisGerais.push_back(i);
        }
    for (const auto& [nivel, titulo] : totaisConfirmados_) {
        const int i = indice(titulo, true);
        // A confirmed total whose level is beyond d.Niveis() is dropped, e.g. level 3 when only
        // two expressions exist.
        if (i >= 0 && nivel <= d.Niveis()) d.totaisQuebra.push_back({nivel, i});
    }
    d.larguraPagina = larguraMm_;
    d.alturaPagina = alturaMm_;
    d.rotuloPagina = CarregaResString(5331);
    d.rotuloData = CarregaResString(5332);
    d.rotuloHora = CarregaResString(5333);
    // Date and time are read once, so both come from the same instant.
    const QDateTime agora = Agora();
    d.data = agora.toString(QStringLiteral("dd/MM/yyyy"));
    d.hora = agora.toString(QStringLiteral("hh:mm"));
    return d;
}

// The run's text, "number - description", in the error box.
void frmImpCons::MostraErroExecucao(const QString& resultado) {
    MostraResultadoExecucao(resultado, QStringLiteral("botOk"), QStringLiteral("9999 - frmImpCons"));
}

// Sizes the preview's page in twips from the paper in millimetres, e.g. 210 mm gives about 11906
// twips; without a preview window nothing happens.
void frmImpCons::PreparaPreview() {
    if (!vgFP_) return;
    vgFP_->DefinePagina(larguraMm_ * kTwipsPorMmImpConsExecucao, alturaMm_ * kTwipsPorMmImpConsExecucao);
    vgFP_->setWindowTitle(CarregaResString(7505) + windowTitle());
}

void frmImpCons::botOk_Click() {
    // vgPriVez_ blocks a second run while one is in progress, as the gauge processes events; both
    // exits below clear it.
    if (vgPriVez_) return;
    vgPriVez_ = true;
    const QString msg = Executar(QStringLiteral("0"));
    if (!msg.isEmpty()) {
        QApplication::beep();
        CaixaMensagem(msg, CAIXA_PARE, CarregaResString(1040));
        vgPriVez_ = false;
        return;
    }
    // Each run prints a clone, so the origin's current row stays where it is.
    rs_.reset();
    // relatorio_ is dropped too, so no page request draws from the previous run's report until a
    // new one is built.
    relatorio_.reset();
    // Without an origin recordset rs_ stays empty and ProssegueExecucao reports no data.
    if (GRecordSet* origem = RecordsetOrigem()) rs_ = origem->Clone();
    vgFP_->IniciaExecucao();
    QString resultado;
    switch (destino_) {
    case DestJanela:
        // The window destination starts at the fourth scale entry, 100%.
        vgFP_->cboEscala->setCurrentIndex(3);
        resultado = ProssegueExecucao(SaidaRelatorio::Pagina);
        break;
    case DestImpressora:
        resultado = ProssegueExecucao(SaidaRelatorio::Impressora);
        break;
    case DestArquivo:
        // PgTodas makes ProssegueExecucao run the whole report into the file rather than move to a
        // preview page.
        resultado = ProssegueExecucao(SaidaRelatorio::Pagina, PgTodas, formato_, arquivo_);
        break;
    case DestEmail:
        // The program's e-mail dialog, shared with the report forms, runs the export itself.
        estadoExec_ = ExecEmail;
        if (ReportForm::AbreEnvioEmail) {
            hide();
            ReportForm::AbreEnvioEmail(this);
            // The dialog may have run the export already; the run stays handed over.
            estadoExec_ = ExecEmail;
        }
        break;
    }
    // estadoExec_ decides first: no data wins over any returned text, a run handed to e-mail shows
    // nothing here, and only a window run without error opens the preview at page 1.
    if (estadoExec_ == ExecSemDados) {
        CaixaMensagem(CarregaResString(92), CAIXA_EXCLAMACAO);
    } else if (estadoExec_ != ExecEmail && !resultado.isEmpty()) {
        MostraErroExecucao(resultado);
    } else if (destino_ == DestJanela && estadoExec_ != ExecEmail) {
        vgFP_->vgContaPg = 1;
        vgFP_->vgPagRef = 1;
        AjustaNavegacao();
        vgFP_->ShowPreview(0);
        vgFP_->show();
        hide();
        vgVisivel_ = false;
    }
    vgPriVez_ = false;
}

// Enables the page buttons from the shown page: the forward ones turn off only when the end of the
// data is indexed and the page is at or past the last indexed one, the back ones need page 2 or
// later. E.g. with five pages indexed and the end reached, page 5 disables botMais and botUltimo.
void frmImpCons::AjustaNavegacao() {
    const long pg = vgFP_->vgContaPg;
    const bool ultima = fimIndexado_ && pg >= long(indice_.size());
    vgFP_->vgFimDoArq = ultima ? kVerdadeiro : kFalso;
    vgFP_->botMais->SetEnabled(!ultima);
    vgFP_->botUltimo->SetEnabled(!ultima);
    vgFP_->botVolta->SetEnabled(pg >= 2);
    vgFP_->botPrimeiro->SetEnabled(pg >= 2);
}

// Turns a page code into a target page and draws it on the preview surface; any value that is not
// one of the codes is taken as the page number itself.
void frmImpCons::MostraPagina(int codigo) {
    long alvo = codigo;
    switch (codigo) {
    case PgAtual:
        alvo = vgFP_->vgContaPg;
        break;
    case PgPrimeira:
        alvo = 1;
        break;
    case PgProxima:
        alvo = vgFP_->vgContaPg + 1;
        break;
    case PgAnterior:
        // Going back from page 1 stays on page 1.
        alvo = std::max<long>(1, vgFP_->vgContaPg - 1);
        break;
    case PgUltima:
        alvo = std::numeric_limits<int>::max();
        break;
    default:
        break;
    }
    if (codigo == PgUltima) {
        // Runs to the end of the data, then draws the last page.
        DesenhaPagina(*vgFP_->picAux(), std::numeric_limits<int>::max());
        alvo = long(indice_.size());
    }
    // A failed draw keeps vgContaPg and puts it back in the page box.
    if (alvo < 1 || !DesenhaPagina(*vgFP_->picAux(), int(alvo))) {
        vgFP_->txtPag->setText(QString::number(vgFP_->vgContaPg));
        CaixaMensagem(QStringLiteral("A página especificada não foi encontrada no relatório!"),
                      CAIXA_EXCLAMACAO);
        // The page shown stays: it is drawn again on the picture the search cleared.
        if (vgFP_->vgContaPg >= 1) DesenhaPagina(*vgFP_->picAux(), int(vgFP_->vgContaPg));
        return;
    }
    // All three page counters follow the page actually drawn.
    vgFP_->vgContaPg = alvo;
    vgFP_->vgPagRef = alvo;
    vgFP_->vgNovaPag = alvo;
    AjustaNavegacao();
    vgFP_->ShowPreview(0);
}

// Exports the report for an e-mail into a path DestinoEmail builds from arquivo_, the format's
// extension and pastaEmail_; the files written land in vgArqExportados_ for TomaArquivosEmail. A
// clone is made here when no run has made one.
QString frmImpCons::EnviaEMailRel() {
    vgArqExportados_.clear();
    LeControles();
    if (!rs_)
        if (GRecordSet* origem = RecordsetOrigem()) rs_ = origem->Clone();
    // Without a format chosen the attachment is HTML, never a run to the preview.
    const int formato = formato_ >= 0 ? formato_ : int(kExportaHtml);
    QString erro;
    const QString destino = DestinoEmail(arquivo_, kExtensoesArquivo.value(formato), pastaEmail_, erro);
    // A destination that cannot be made returns its error before anything runs.
    if (!erro.isEmpty()) return erro;
    return ProssegueExecucao(SaidaRelatorio::Pagina, PgTodas, formato, destino, true);
}

ArquivosEmail frmImpCons::TomaArquivosEmail() {
    return EntregaArquivosEmail(vgArqExportados_, pastaEmail_);
}

// Entry for every output. Preview page moves go to MostraPagina, printer runs open a
// TrabalhoImpressao first, the current page can be printed from the index alone, and full runs
// rewind rs_ and then export text data or call ExecutaRelatorio. Returns empty on success or when
// nothing is to be shown, and leaves the outcome in estadoExec_.
QString frmImpCons::ProssegueExecucao(SaidaRelatorio vgObSaida, int vgNumPg, int vgExporta,
                                      const QString& vgArqDestino, bool vgEnviaEMail) {
    const bool impressora = vgObSaida == SaidaRelatorio::Impressora;
    // Page moves of the preview draw from the index of the last run.
    if (!impressora && vgNumPg != PgTodas) {
        // Without a report from an earlier run a page move does nothing.
        if (relatorio_) MostraPagina(vgNumPg);
        return {};
    }
    if (!rs_) {
        estadoExec_ = ExecSemDados;
        return {};
    }
    std::optional<TrabalhoImpressao> trabalho;
    if (impressora) {
        trabalho.emplace(windowTitle());
        // A job that did not start ends the call with nothing to report.
        if (!trabalho->Iniciado()) return {};
    }
    // ampulheta lives until whichever return below is taken.
    Ampulheta ampulheta;
    vgCancelou_ = false;
    if (impressora && vgNumPg == PgAtual) {
        // The page the preview shows, from the index, on the printer.
        if (!relatorio_ || vgFP_->vgContaPg < 1) return {};
        auto s = ReportSurface::Impressora(ImpressoraPrograma());
        DesenhaPagina(*s, int(vgFP_->vgContaPg));
        s->Termina();
        // Drawing the preview's page again points the report's element callback back at the
        // preview surface, since DesenhaPagina leaves it on the printer surface.
        DesenhaPagina(*vgFP_->picAux(), int(vgFP_->vgContaPg));
        if (s->FalhaNumero != 0) return QStringLiteral("%1 - %2").arg(s->FalhaNumero).arg(s->FalhaTexto);
        return {};
    }
    // ExecPendente marks the run as begun; unless a drawn page or the export sets ExecNormal, it
    // turns into no data at the end.
    estadoExec_ = ExecPendente;
    rs_->MoveFirst();
    if (rs_->Eof()) {
        // No rows: "no data", never an empty preview.
        estadoExec_ = ExecSemDados;
        return {};
    }
    // SDF and delimited text skip the report engine and write the rows directly.
    if (vgExporta == kExportaTexto && (formatoTexto_ == TxtSDF || formatoTexto_ == TxtDelimitado))
        return ExportaDados(vgArqDestino, vgEnviaEMail);
    // Printing what the preview shows keeps its index and its definition.
    const bool doPreview = impressora && relatorio_ && vgFP_->vgContaPg >= 1;
    const QString r =
        ExecutaRelatorio(impressora ? nullptr : vgFP_->picAux(), vgExporta,
                         impressora ? trabalho->Arquivo() : vgArqDestino, vgEnviaEMail, doPreview);
    if (doPreview) DesenhaPagina(*vgFP_->picAux(), int(vgFP_->vgContaPg));
    if (estadoExec_ == ExecPendente) estadoExec_ = ExecSemDados;
    return r;
}

// Writes the rows as SDF or delimited text while a gauge shows progress; the callback runs after
// each row, processes events and returns whether the gauge was cancelled. Progress uses
// RecordCount floored at 1, e.g. row 40 of 200 gives 20%, and a zero count divides by 1.
QString frmImpCons::ExportaDados(const QString& arquivo, bool email) {
    vgFG = new frmGauge;
    vgFG->vgFrmOrigem = this;
    vgFG->MostraGauge(email ? CarregaResString(1150) : QString());
    const qint32 total = std::max<qint32>(1, rs_->RecordCount());
    vgQReg = 0;
    const QString r =
        ExportaTextoDados(Definicao(), *rs_, arquivo, formatoTexto_ == TxtSDF, separador_, delimitador_, [&] {
            ++vgQReg;
            if (vgFG && vgFG->pgb1) vgFG->pgb1->setValue(int(std::min<qint64>(100, vgQReg * 100 / total)));
            QCoreApplication::processEvents();
            return frmGauge::Cancelado(vgFG);
        });
    vgCancelou_ = frmGauge::Cancelado(vgFG);
    if (vgFG) {
        vgFG->Fecha();
        vgFG->deleteLater();
        vgFG = nullptr;
    }
    // For e-mail only a finished, uncancelled export is listed, as "path|"; any other outcome
    // empties the list.
    vgArqExportados_ = r.isEmpty() && email && !vgCancelou_ ? arquivo + QLatin1Char('|') : QString();
    // ExecNormal is set even on failure or cancel, so the caller shows the returned text rather
    // than no data.
    estadoExec_ = ExecNormal;
    if (vgCancelou_ && !email) AvisaCancelamento(arquivo);
    return r;
}

// Runs the whole report onto saida, or onto a printer surface of its own when saida is null. A new
// RelatorioGrade is built over rs_ unless doIndice keeps the current one; pages are wrapped in
// report commands sent through ImprimeItem and each page's start goes into indice_. A preview run
// without export draws only the first page. Cancel, gauge and failure are handled after the page
// loop.
QString frmImpCons::ExecutaRelatorio(ReportSurface* saida, int exporta, const QString& arquivo, bool email,
                                     bool doIndice) {
    // The printer's own settings come back when the job ends (TrabalhoImpressao).
    QPrinter& impressora = ImpressoraPrograma();
    std::unique_ptr<ReportSurface> propria;
    if (!saida) {
        propria = ReportSurface::Impressora(impressora);
        saida = propria.get();
    }
    const bool naImpressora = saida->EhImpressora();
    saida->LimpaFalha();
    saida->vgArqExportados.clear();
    // Only page surfaces start blank; a printer surface is not cleared.
    if (!naImpressora) saida->Limpa();
    FonteSaida fonte = FonteDaGrade();
    // Every output but plain text uses Arial 8.25 in place of the grid's font.
    if (exporta != kExportaTexto) {
        fonte.nome = QStringLiteral("Arial");
        fonte.tamanho = 8.25;
    }
    saida->Fonte = fonte;
    saida->ForeColor = 0;

    // procura is 0 while drawing for output; DesenhaPagina sets 1 to pass pages through without
    // output.
    int procura = 0;
    int tipo = kImpressaoGrafico;
    const auto item = [&](const QVariant& valor, double x, double y, const QString& atributos,
                          const QString& mascara) {
        // Each call gets fresh copies of atributos and exporta, so nothing done to them reaches
        // the next item.
        QString a = atributos;
        int ex = exporta;
        return ImprimeItem(valor, x, y, a, saida, mascara, ex, tipo, procura);
    };
    // Sends a report command as a valueless item at the current line position vgPosLin, always
    // with procura 0, restoring the caller's value afterwards.
    const auto comando = [&](const QString& palavra, const QList<QPair<QString, QString>>& parametros) {
        const int guarda = procura;
        procura = 0;
        item(QVariant(), 0, vgPosLin, MontaComando(palavra, parametros), QString());
        procura = guarda;
    };
    // Measured at screen resolution whatever the output, so every output lays out alike.
    const QFont qfonte = fonte.ParaQFont();
    const auto largura = [qfonte](const QString& t) {
        return MotorRelatorio().Medidor().Largura(qfonte, t, nullptr) / kTwipsPorMmImpConsExecucao;
    };
    const auto altura = [qfonte](const QString& t) {
        return MotorRelatorio().Medidor().Altura(qfonte, t, nullptr) / kTwipsPorMmImpConsExecucao;
    };
    // doIndice keeps the report the preview indexed and only aims its elements at this surface, so
    // the printer gets the same pages.
    if (doIndice)
        relatorio_->DefineElemento(item);
    else {
        relatorio_ = std::make_unique<RelatorioGrade>(Definicao(), *rs_, item, largura, altura);
        // A memo wraps in the preview's hidden text box at the memo column's width in the grid.
        QPointer<frmPreview> fp = vgFP_;
        // quebraMemo holds a guarded pointer, so once the preview is gone a memo stays one line.
        // ContaLinhasMemo returns the last line's number, hence the inclusive loop.
        relatorio_->quebraMemo = [fp, qfonte](const QString& texto, double larguraMm) {
            if (!fp) return QStringList(texto);
            fp->DefineMemo(0, larguraMm * kTwipsPorMmImpConsExecucao, qfonte);
            fp->DefineTextoMemo(0, texto);
            QStringList linhas;
            for (long n = 0; n <= fp->ContaLinhasMemo(0); ++n)
                linhas << fp->ExtraiLinhaMemo(0, n);
            return linhas;
        };
    }
    // The index is rebuilt from scratch on every full run.
    indice_.clear();
    fimIndexado_ = false;

    vgFG = new frmGauge;
    vgFG->vgFrmOrigem = this;
    vgFG->MostraGauge(email ? CarregaResString(1150) : QString());
    vgQReg = 0;
    const qint32 total = std::max<qint32>(1, rs_->RecordCount());
    // aposRegistro captures locals by reference; it is cleared after the loop, before they go out
    // of scope.
    relatorio_->aposRegistro = [&] {
        ++vgQReg;
        if (vgFG && vgFG->pgb1) vgFG->pgb1->setValue(int(std::min<qint64>(100, vgQReg * 100 / total)));
        QCoreApplication::processEvents();
        return frmGauge::Cancelado(vgFG);
    };

    // Page size in whole twips, e.g. 297 mm gives qRound(16837.8) = 16838.
    const double alturaTw = qRound(alturaMm_ * kTwipsPorMmImpConsExecucao),
                 larguraTw = qRound(larguraMm_ * kTwipsPorMmImpConsExecucao);
    // DESTINO carries the target file and ENVIAEMAIL is -1 for an e-mail run, 0 otherwise.
    comando(QStringLiteral("INICIOREL"),
            {{QStringLiteral("TITULO"), windowTitle()},
             {QStringLiteral("CABECALHO"), QStringLiteral("0")},
             {QStringLiteral("DESTINO"), arquivo},
             {QStringLiteral("FUNDO"), QStringLiteral("16750950")},
             {QStringLiteral("ALTURA"), NumImpConsExecucao(alturaTw)},
             {QStringLiteral("LARGURA"), NumImpConsExecucao(larguraTw)},
             {QStringLiteral("PAPEL"), NumImpConsExecucao(alturaMm_) + QLatin1Char('*') +
                                           NumImpConsExecucao(larguraMm_) + QStringLiteral("*1")},
             {QStringLiteral("ENVIAEMAIL"), email ? QStringLiteral("-1") : QStringLiteral("0")}});

    InicioPagina inicio = relatorio_->Inicio();
    bool fim = false;
    // umaPagina is a preview run with no export.
    const bool umaPagina = !naImpressora && exporta == kExportaNenhum;
    for (int n = 1; !fim; ++n) {
        // On the printer each page after the first starts a new sheet; image exports start each
        // page on a cleared surface.
        if (n > 1 && naImpressora) saida->NovaPagina();
        if (n > 1 && (exporta == kExportaJpg || exporta == kExportaGif || exporta == kExportaBmp))
            saida->Limpa();
        // The start goes in before the page is drawn, so indice_[n-1] is always page n's start.
        indice_.push_back(inicio);
        comando(QStringLiteral("PAGINA"), {{QStringLiteral("NRPG"), QString::number(n)},
                                           {QStringLiteral("NRMOSTRAR"), QString::number(n)}});
        // Reaching a page marks the run as having data.
        estadoExec_ = ExecNormal;
        inicio = relatorio_->DesenhaPagina(inicio, n, fim);
        if (umaPagina) {
            // The preview draws its first page; the others are drawn as it asks for them.
            if (!fim) indice_.push_back(inicio);
            break;
        }
        comando(QStringLiteral("GRAVAPAGINA"), {{QStringLiteral("SEMCONTROLAPG"), QStringLiteral("0")}});
        if (relatorio_->Cancelado()) break;
    }
    fimIndexado_ = fim;
    // A cancel the engine met while writing the last page counts as one the rows met.
    if (relatorio_->Cancelado() || (!umaPagina && frmGauge::Cancelado(vgFG))) {
        vgCancelou_ = true;
        saida->Abandona();
        if (naImpressora) impressora.abort();
    }
    relatorio_->aposRegistro = nullptr;
    if (vgFG) {
        vgFG->Fecha();
        vgFG->deleteLater();
        vgFG = nullptr;
    }
    // The printer surface is finished after the gauge closes, and FIMREL is sent whether or not
    // the run was cancelled.
    if (naImpressora) saida->Termina();
    comando(QStringLiteral("FIMREL"), {});
    vgArqExportados_ = saida->vgArqExportados;
    if (vgCancelou_ && !email) AvisaCancelamento(arquivo);
    // A file in an e-mail's private folder is none the person named.
    if (saida->FalhaNumero != 0)
        return ResultadoSemArquivo(saida->FalhaNumero, saida->FalhaTexto,
                                   email && pastaEmail_ ? QString() : arquivo);
    return {};
}

// Draws page n on saida from indice_. Pages past the indexed ones are reached by drawing from the
// last indexed start with procura 1, pushing each next start, until page n has one or the data
// ends. E.g. asking for page 4 with two pages indexed passes pages 2 and 3 through, adding starts
// 3 and 4, then draws page 4. Returns false for no report, n below 1 or a page past the end.
bool frmImpCons::DesenhaPagina(ReportSurface& saida, int n) {
    if (!relatorio_ || n < 1) return false;
    // Once the end is indexed, a page beyond it fails at once.
    if (n > int(indice_.size()) && fimIndexado_) return false;
    saida.Limpa();
    int procura = 1, exporta = kExportaNenhum, tipo = kImpressaoGrafico;
    // The element callback stays aimed at saida after the call, which is why callers draw the
    // preview again after using another surface.
    relatorio_->DefineElemento(
        [&](const QVariant& valor, double x, double y, const QString& atributos, const QString& mascara) {
            QString a = atributos;
            return ImprimeItem(valor, x, y, a, &saida, mascara, exporta, tipo, procura);
        });
    // Pages not indexed yet are passed through without output from the last indexed one.
    bool fim = false;
    while (int(indice_.size()) < n && !fim) {
        InicioPagina seguinte = relatorio_->DesenhaPagina(indice_.back(), int(indice_.size()), fim);
        if (!fim) indice_.push_back(seguinte);
    }
    if (n > int(indice_.size())) {
        fimIndexado_ = true;
        return false;
    }
    procura = 0;
    // Cleared again so the pass-through drawing leaves nothing on the page.
    saida.Limpa();
    InicioPagina seguinte = relatorio_->DesenhaPagina(indice_[size_t(n - 1)], n, fim);
    // Drawing the last indexed page either adds the next start or, at the end of the data, marks
    // the index complete.
    if (!fim && n == int(indice_.size())) indice_.push_back(seguinte);
    if (fim && n == int(indice_.size())) fimIndexado_ = true;
    return true;
}

} // namespace zorv
