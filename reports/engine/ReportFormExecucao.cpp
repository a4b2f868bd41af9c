#include <QApplication>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProgressBar>
#include <climits>
#include <optional>

#include "CaixaMensagem.h"
#include "ClausulasSQL.h"
#include "ConexaoAplicacao.h"
#include "GBotao.h"
#include "GDataBase.h"
#include "GErro.h"
#include "ImpressaoTextoArquivo.h"
#include "Janelas.h"
#include "DBox.h"
#include "LinguagemRelatorio.h"
#include "Numeros.h"
#include "Recursos.h"
#include "Relogio.h"
#include "RepeticaoPasso.h"
#include "ReportEngine.h"
#include "ReportForm.h"
#include "frmGauge.h"

namespace zorv {

namespace {

QString TextoErro(long numero, const QString& descricao) {
    return QString::number(numero) + QStringLiteral(" - ") + descricao;
}

QString NumeroComando(double v) { return NumeroLinguagem(v); }

// A preview page whose data could not be read, in the person's words, with the database's own
// when it gave any (a connection found closed gives none).
QString LeituraDaPaginaFalhou(const GErro& erro) {
    const QString motivo = erro.Descricao().trimmed();
    return TextoErro(erro.Numero(),
                     QStringLiteral("Os dados desta página do relatório não puderam ser lidos") +
                         (motivo.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + motivo));
}

// The same for a printed or exported run (its statement, a row, a look-up, its closing band),
// which goes on past a row and says it at its end: the database's words, or ours when it gave none.
QString LeituraDoRelatorioFalhou(const GErro& erro) {
    const QString motivo = erro.Descricao().trimmed();
    return CarregaResStringParam(
        kTextoLeituraFalhou,
        QStringList{motivo.isEmpty() ? CarregaResString(kTextoBancoSemResposta) : motivo});
}

// The hourglass while a run draws, where the program has a pointer.
class EsperaCursor {
public:
    EsperaCursor() : ativa_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        if (ativa_) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~EsperaCursor() {
        if (ativa_) QApplication::restoreOverrideCursor();
    }

private:
    bool ativa_;
};

} // namespace

// One call of ProssegueExecucao: its output and what decides which pages reach it.
struct ReportForm::Corrida {
    ReportSurface* saida = nullptr;
    std::unique_ptr<ReportSurface> impressora;
    bool ehImpressora = false;
    bool preview = false;     // one page for the preview
    bool registraIndice = true;
    int exporta = kExportaNenhum;
    int tipo = kImpressaoGrafico;
    int procura = 0;          // the search flag of the page being drawn
    bool paginaAberta = false;
    bool paginaVazia = false; // nothing of the body on the open page yet
    bool registroNaoIniciado = false;
    long alvo = 0;            // the one page that goes out (0: every page)
    bool saidaIniciada = false;
    bool comProgresso = false;
    bool cancelou = false;
    bool doComeco = false;    // the call began at the first row
    bool paraBusca = false;   // the preview's stop button ended the search
    bool leituraFalhou = false; // a row, a look-up or the closing band of a printed or exported run
    QString erro;             // the last error met
    // A "Texto" print where the printer writes a file: the file the pages go to.
    std::unique_ptr<ImpressaoTextoArquivo> textoArquivo;
};

void ReportForm::TrazPreviewParaFrente(bool aposPreview) {
    // Printed from the preview: the preview stays in front, where the user left it, rather
    // than the main window that the file dialog or the gauge hands the activation to.
    if (!aposPreview || !fp_->isVisible()) return;
    fp_->raise();
    fp_->activateWindow();
}

long ReportForm::PaginaAtual() const { return fp_ ? fp_->vgContaPg : 0; }

double ReportForm::Item(const QVariant& valor, double x, double y, const QString& atributos, const QString& mascara) {
    if (!corrida_) return 0;
    QString a = atributos;
    return ImprimeItem(valor, x, y, a, corrida_->saida, mascara, corrida_->exporta, corrida_->tipo, corrida_->procura);
}

void ReportForm::Comando(const QString& comando, const QList<QPair<QString, QString>>& parametros, double y) {
    if (!corrida_) return;
    QString a = MontaComando(comando, parametros);
    int procura = comando == QLatin1String("INICIOREL") || comando == QLatin1String("FIMREL") ? 0 : corrida_->procura;
    ImprimeItem(QVariant(), 0, y, a, corrida_->saida, QString(), corrida_->exporta, corrida_->tipo, procura);
}

double ReportForm::AjustaLinhaTexto(double passo) {
    const int exporta = corrida_ ? corrida_->exporta : kExportaNenhum;
    if ((tipoImpressao_ == kImpressaoGrafico && exporta != kExportaTexto) || exporta == kExportaHtml) return passo;
    double h = 4.15;
    // A text file's lines are those of its grid, measured in the run's own font: steps of any
    // other height would drift off them, line by line down the page.
    const double grade = exporta == kExportaTexto
                             ? MotorRelatorio().AlturaLinhaNaGrade(*corrida_->saida, exporta, corrida_->tipo)
                             : 0;
    if (grade > 0) {
        h = grade;
    } else if (!(tipoImpressao_ == kImpressaoTexto && exporta == kExportaNenhum)) {
        h = MotorRelatorio().Medidor().Altura(FonteDaGrade().ParaQFont(), QStringLiteral("X"), nullptr) /
            56.7;
        if (h <= 0) h = 4.15;
    }
    return std::floor(passo / h + 0.5) * h;
}

void ReportForm::AjustaMemoASaida(int i, double x, double largura) {
    if (!fp_) return;
    fp_->DefineColunasMemo(i, corrida_ ? MotorRelatorio().ColunasNaGrade(*corrida_->saida, corrida_->exporta,
                                                                         corrida_->tipo, x, largura)
                                       : 0);
}

void ReportForm::Linha(double altura) { Linha(altura, LimiteInferior()); }

void ReportForm::Linha(double altura, double limite) { Linha(altura, limite, corrida_ && corrida_->registroNaoIniciado); }

void ReportForm::Linha(double altura, double limite, bool iniciavel) {
    Corrida* c = corrida_;
    if (!c) return;
    if (!c->paginaAberta) AbrePagina(iniciavel);
    else if (!c->paginaVazia && vgPosLin + altura > limite) QuebraPagina(iniciavel);
    c->registroNaoIniciado = false;
    c->paginaVazia = false;
}

bool ReportForm::PreparaDados() {
    vgQueryAtual = SQLBase();
    const QString fixo = vgFiltraSoUm;
    QString onde = ClausulaSQL(vgQueryAtual, SQL_WHERE);
    QString usuario;
    if (!fixo.isEmpty() && !filtro_.isEmpty()) usuario = QStringLiteral("(") + fixo + QStringLiteral(") And (") + filtro_ + QStringLiteral(")");
    else usuario = fixo.isEmpty() ? filtro_ : fixo;
    if (!usuario.isEmpty()) {
        // The statement's own condition stays in force beside the user's.
        onde = onde.isEmpty() ? usuario : QStringLiteral("(") + onde + QStringLiteral(") And (") + usuario + QStringLiteral(")");
        vgQueryAtual = TrocaClausulaSQL(vgQueryAtual, SQL_WHERE, onde);
    }
    if (!ordem_.isEmpty()) {
        const QString propria = ClausulaSQL(vgQueryAtual, SQL_ORDER_BY);
        vgQueryAtual = TrocaClausulaSQL(vgQueryAtual, SQL_ORDER_BY,
                                        propria.isEmpty() ? ordem_ : propria + QStringLiteral(", ") + ordem_);
    }
    bool comLinhas = false;
    // Every run reads the data as it is now: the statement is opened afresh even when its text
    // is the last run's. Locked data is waited out, a statement that met a concurrent change
    // runs again; both bounded, then the error ends the call.
    RepeticaoPasso().Executa([&] {
        GDataBase* banco = BancoDados();
        if (!banco)
            throw GErro(3024, QStringLiteral("ProssegueExecucao"),
                        QStringLiteral("Nenhum banco de dados aberto"));
        rs_.reset();
        rs_ = banco->OpenRecordSet(vgQueryAtual);
        if (rs_->Eof() && rs_->Bof()) return;
        // The row count is complete once the last row has been reached.
        rs_->MoveLast();
        rs_->MoveFirst();
        comLinhas = !rs_->Eof();
    });
    return comLinhas;
}

void ReportForm::RegistraIndice(long pagina, bool iniciavel) {
    if (!corrida_ || !corrida_->registraIndice || pagina < 1) return;
    if (indice_.size() <= pagina) indice_.resize(pagina + 1);
    EntradaPagina& e = indice_[pagina];
    e.fimDados = rs_->Eof();
    e.marcador = e.fimDados ? QVariant() : rs_->BookMark();
    // A page after the last row holds only the closing band: its values come from the entry.
    e.iniciavel = iniciavel || e.fimDados;
    e.continuacao = vgContinuacao;
    e.registrada = true;
}

long ReportForm::InicioPara(long pagina) const {
    for (long s = std::min<long>(pagina, long(indice_.size()) - 1); s >= 1; --s)
        if (indice_[s].registrada && indice_[s].iniciavel) return s;
    return 0;
}

void ReportForm::DoComeco() {
    corrida_->doComeco = true;
    rs_->MoveFirst();
    fp_->vgContaPg = 0;
    IniciaContinuacao();
    estado_ = RelPendente;
    corrida_->paginaAberta = false;
}

void ReportForm::PosicionaEm(long pagina) {
    const EntradaPagina& e = indice_[pagina];
    if (e.fimDados) {
        rs_->MoveLast();
        rs_->MoveNext();
    } else {
        rs_->SetBookMark(e.marcador);
    }
    vgContinuacao = e.continuacao;
    corrida_->doComeco = false;
    fp_->vgContaPg = pagina - 1;
    estado_ = RelPendente;
    corrida_->paginaAberta = false;
}

void ReportForm::FimDados() {
    Corrida& c = *corrida_;
    if (c.doComeco && fp_->vgContaPg == 0) return;
    try {
        DesenhaFimDados();
    } catch (const GErro& erro) {
        if (!c.preview) {
            FalhaDeLeitura(erro);
            return;
        }
        c.erro = LeituraDaPaginaFalhou(erro);
        throw FalhaNaPrevia();
    }
}

void ReportForm::QuebraPagina(bool registroNovo) {
    if (corrida_->paginaAberta) FechaPagina(registroNovo, false);
    AbrePagina(registroNovo);
}

void ReportForm::AbrePagina(bool registroNovo) {
    Corrida& c = *corrida_;
    const long k = ++fp_->vgContaPg;
    const bool lista = intervalo_ == IntPaginas && paginas_.size() > 1;
    RegistraIndice(k, registroNovo || estado_ == RelPendente);
    if (c.paraBusca && c.alvo > k) c.alvo = k;
    const bool sai = c.alvo == 0 || k == c.alvo;
    c.procura = sai ? 0 : kVerdadeiro;
    fp_->vgProcuraPg = sai ? kFalso : kVerdadeiro;
    if (sai) {
        if (c.ehImpressora && c.tipo == kImpressaoGrafico) {
            if (c.saidaIniciada) c.saida->NovaPagina();
            c.saidaIniciada = true;
        }
        if (c.saida->Imagem()) c.saida->Limpa();
    }
    estado_ = RelDesenhando;
    if (!lista) fp_->vgPagRef = k;
    Comando(QStringLiteral("PAGINA"), {{QStringLiteral("NRPG"), QString::number(fp_->vgPagRef)},
                                       {QStringLiteral("NRMOSTRAR"), QString::number(k)}});
    c.paginaAberta = true;
    c.paginaVazia = true;
    DesenhaMoldura();
}

void ReportForm::FechaPagina(bool registroNovo, bool fimDados) {
    Corrida& c = *corrida_;
    const long k = fp_->vgContaPg;
    const bool saiu = c.procura == 0;
    c.paginaAberta = false;
    if (saiu && !c.preview && (c.exporta != kExportaNenhum || c.tipo == kImpressaoTexto))
        Comando(QStringLiteral("GRAVAPAGINA"), {{QStringLiteral("SEMCONTROLAPG"), QStringLiteral("0")}}, vgPosLin);
    if (!fimDados) RegistraIndice(k + 1, registroNovo);
    if (saiu && c.preview) {
        FimPaginaPreview(fimDados);
        throw Parada();
    }
    if (saiu && c.alvo > 0) throw Parada();
}

void ReportForm::FimPaginaPreview(bool fimDados) {
    Corrida& c = *corrida_;
    fp_->vgFimDoArq = fimDados || rs_->Eof() ? kVerdadeiro : kFalso;
    const bool lista = intervalo_ == IntPaginas && paginas_.size() > 1;
    const bool mais = lista ? fp_->vgPagRef < paginas_.size() - 1 : (!fimDados || fp_->vgContaPg < fp_->vgUltPagVista);
    fp_->botMais->SetEnabled(mais);
    fp_->botUltimo->SetEnabled(mais);
    const bool antes = fp_->vgPagRef >= 2;
    fp_->botVolta->SetEnabled(antes);
    fp_->botPrimeiro->SetEnabled(antes);
    if (c.tipo == kImpressaoTexto && (c.exporta == kExportaNenhum || c.exporta >= kExportaJpg))
        Comando(QStringLiteral("GRAVAPAGINA"), {{QStringLiteral("SEMCONTROLAPG"), QStringLiteral("0")}}, vgPosLin);
    fp_->ShowPreview(0);
}

void ReportForm::ProgressoRegistro() {
    Corrida& c = *corrida_;
    if (c.preview && c.procura) {
        // A page search lets the stop button and the space bar reach the preview.
        MotorRelatorio().ProcessaEventos();
        if (!fp_->vgProcuraPg) c.paraBusca = true;
    }
    if (!c.comProgresso || !vgFG) return;
    ++vgQReg;
    const qint32 total = std::max<qint32>(1, rs_->RecordCount());
    if (c.exporta == kExportaWord || c.exporta == kExportaGif)
        vgFG->pgb1Tag = QString::number(vgQReg) + QLatin1Char('|') + QString::number(total);
    else if (intervalo_ == IntPaginas && paginas_.size() > 1 && !c.procura)
        vgFG->pgb1->setValue(int(std::min<long>(100, fp_->vgPagRef * 100 / (paginas_.size() - 1))));
    else
        vgFG->pgb1->setValue(int(std::min<long>(100, vgQReg * 100 / total)));
    MotorRelatorio().ProcessaEventos();
    if (frmGauge::Cancelado(vgFG)) {
        c.cancelou = true;
        throw Parada();
    }
}

void ReportForm::Percorre() {
    Corrida& c = *corrida_;
    while (!rs_->Eof()) {
        c.registroNaoIniciado = true;
        if (c.paginaAberta && RegistroEmPaginaNova() && !c.paginaVazia) FechaPagina(true, false);
        try {
            PosicionaRelacoes();
            DesenhaRegistro();
        } catch (const GErro& erro) {
            // A printed or exported run goes on and says the failure at its end; a preview page
            // missing a row (every row, with the server gone) would pass for the report.
            if (c.preview) {
                c.erro = LeituraDaPaginaFalhou(erro);
                throw FalhaNaPrevia();
            }
            FalhaDeLeitura(erro);
        }
        c.registroNaoIniciado = false;
        ProgressoRegistro();
        rs_->MoveNext();
    }
}

QString ReportForm::ExecutaPreview(int codigo) {
    Corrida& c = *corrida_;
    // What the preview shows, put back whole when the page asked for cannot be read.
    const long conta = fp_->vgContaPg, ref = fp_->vgPagRef, nova = fp_->vgNovaPag;
    const short procura = fp_->vgProcuraPg, fim = fp_->vgFimDoArq, estado = estado_;
    const QString numero = fp_->txtPag->text();
    const QImage pagina = c.saida->Imagem() ? c.saida->Imagem()->copy() : QImage();
    const QVector<EntradaPagina> indice = indice_;
    const QVector<short> paginas = paginas_;
    try {
        return PaginaDaPrevia(codigo);
    } catch (const FalhaNaPrevia&) {
        fp_->vgContaPg = conta;
        fp_->vgPagRef = ref;
        fp_->vgNovaPag = nova;
        fp_->vgProcuraPg = procura;
        fp_->vgFimDoArq = fim;
        fp_->botPara->SetEnabled(false);
        fp_->txtPag->setText(numero);
        c.saida->Repoe(pagina);
        indice_ = indice;
        paginas_ = paginas;
        estado_ = estado;
        return c.erro;
    }
}

QString ReportForm::PaginaDaPrevia(int codigo) {
    Corrida& c = *corrida_;
    const bool lista = intervalo_ == IntPaginas && paginas_.size() > 1;
    const long ultimaPos = long(paginas_.size()) - 1;
    const long contaAntes = fp_->vgContaPg, refAntes = fp_->vgPagRef;
    bool ultima = false;
    long alvo = 0;
    if (!lista) {
        switch (codigo) {
        case PgTodas:
        case PgPrimeira: alvo = 1; break;
        case PgProxima: alvo = contaAntes + 1; break;
        case PgAnterior: alvo = std::max<long>(1, contaAntes - 1); break;
        case PgUltima: ultima = true; break;
        default: alvo = codigo;
        }
    } else {
        long pos = 0;
        switch (codigo) {
        case PgTodas:
        case PgPrimeira: pos = 1; break;
        case PgProxima: pos = std::min(ultimaPos, refAntes + 1); break;
        case PgAnterior: pos = std::max<long>(1, refAntes - 1); break;
        case PgUltima: pos = ultimaPos; break;
        default:
            // A page listed more than once: its first place from the shown one on, else its last.
            for (long i = std::max<long>(1, refAntes); i <= ultimaPos && !pos; ++i)
                if (paginas_[i] == codigo) pos = i;
            for (long i = ultimaPos; i >= 1 && !pos; --i)
                if (paginas_[i] == codigo) pos = i;
        }
        if (pos == 0) {
            CaixaMensagem(TextoPaginaNaoEncontrada(), CAIXA_EXCLAMACAO);
            fp_->txtPag->setText(QString::number(contaAntes));
            return {};
        }
        fp_->vgPagRef = pos;
        alvo = paginas_[pos];
    }
    for (;;) {
        fp_->vgNovaPag = alvo;
        c.alvo = ultima ? LONG_MAX : alvo;
        const long inicio = InicioPara(ultima ? LONG_MAX : alvo);
        if (inicio) PosicionaEm(inicio);
        else DoComeco();
        fp_->botPara->SetEnabled(ultima || (inicio ? inicio : 1) < alvo);
        try {
            Percorre();
            FimDados();
            if (c.paginaAberta && c.procura == 0) FechaPagina(false, true);
        } catch (const Parada&) {
            if (!c.cancelou && !c.paginaAberta) return c.erro;
            if (c.cancelou) return c.erro;
        }
        // The data ended (or the stop button was pressed) before the page asked for.
        const long fim = fp_->vgContaPg;
        c.paginaAberta = false;
        if (ultima && fim >= 1) {
            ultima = false;
            alvo = fim;
            continue;
        }
        if (lista && fim >= 1) {
            // Pages of the list beyond the report's end are dropped.
            QVector<short> restantes{0};
            for (long i = 1; i <= ultimaPos; ++i)
                if (paginas_[i] <= fim) restantes.append(paginas_[i]);
            paginas_ = restantes;
            if (paginas_.size() > 1) {
                fp_->vgPagRef = std::min<long>(std::max<long>(1, fp_->vgPagRef - 1), long(paginas_.size()) - 1);
                alvo = paginas_[fp_->vgPagRef];
                continue;
            }
        }
        fp_->vgContaPg = contaAntes;
        fp_->vgPagRef = refAntes;
        fp_->vgProcuraPg = kFalso;
        fp_->botPara->SetEnabled(false);
        fp_->txtPag->setText(QString::number(contaAntes));
        if (contaAntes >= 1) CaixaMensagem(TextoPaginaNaoEncontrada(), CAIXA_EXCLAMACAO);
        return c.erro;
    }
}

void ReportForm::FalhaDeLeitura(const GErro& erro) {
    Corrida& c = *corrida_;
    c.leituraFalhou = true;
    c.saida->RegistraFalha(erro.Numero(), LeituraDoRelatorioFalhou(erro));
}

void ReportForm::FalhaDeConsulta(const GErro& erro) {
    if (corrida_ && !corrida_->preview) FalhaDeLeitura(erro);
}

QString ReportForm::ExecutaDocumento(int codigo, int copias) {
    Corrida& c = *corrida_;
    const bool lista = intervalo_ == IntPaginas && paginas_.size() > 1;
    QVector<long> alvos;
    if (codigo > 0) alvos = {codigo};
    else if (lista)
        for (qsizetype i = 1; i < paginas_.size(); ++i) alvos.append(paginas_[i]);
    for (int copia = 0; copia < copias && !c.cancelou; ++copia) {
        if (alvos.isEmpty()) {
            c.alvo = 0;
            DoComeco();
            try {
                Percorre();
                FimDados();
                if (c.paginaAberta) FechaPagina(false, true);
            } catch (const Parada&) {
            }
            continue;
        }
        for (qsizetype i = 0; i < alvos.size() && !c.cancelou; ++i) {
            c.alvo = alvos[i];
            fp_->vgPagRef = lista ? long(i) + 1 : alvos[i];
            const long inicio = InicioPara(c.alvo);
            if (inicio) PosicionaEm(inicio);
            else DoComeco();
            try {
                Percorre();
                FimDados();
                if (c.paginaAberta && c.procura == 0) FechaPagina(false, true);
            } catch (const Parada&) {
            }
            c.paginaAberta = false;
        }
    }
    return c.erro;
}

QString ReportForm::ProssegueExecucao(SaidaRelatorio vgObSaida, int vgNumPg, int vgExporta, const QString& vgArqDestino,
                                      bool vgEnviaEMail) {
    if (!fp_ || corrida_ || emExecucao_ > 0) return {};
    struct Conta {
        int& n;
        explicit Conta(int& contador) : n(contador) { ++n; }
        ~Conta() { --n; }
    } emExecucao(emExecucao_);
    EsperaCursor ampulheta;
    cancelou_ = kFalso;
    Corrida c;
    c.ehImpressora = vgObSaida == SaidaRelatorio::Impressora;
    const bool aposPreview = c.ehImpressora && fp_->vgContaPg >= 1;
    std::optional<TrabalhoImpressao> trabalho;
    if (c.ehImpressora) {
        // "Texto" pages may go to a plain text file as well as to a PDF.
        trabalho.emplace(windowTitle(), tipoImpressao_ == kImpressaoTexto);
        if (!trabalho->Iniciado()) {
            TrazPreviewParaFrente(aposPreview);
            return {};
        }
    }
    if (vgNumPg == PgAtual) vgNumPg = int(fp_->vgContaPg);
    const bool primeira = vgNumPg == PgTodas && !aposPreview;
    c.preview = !c.ehImpressora && vgExporta == kExportaNenhum;
    // The file the run is to write where the person named it: the export's, or the one a printer
    // writes (not a file in an e-mail's private folder).
    const QString arquivo = c.preview || (vgEnviaEMail && pastaEmail_) ? QString()
                            : !c.ehImpressora                          ? vgArqDestino
                                                                       : trabalho->Arquivo();
    DataImpressao = Agora();
    if (primeira) {
        try {
            if (!PreparaDados()) {
                estado_ = RelSemDados;
                return {};
            }
        } catch (const GErro& erro) {
            // The statement's data could not be read, as a row's could not: a run to a file says
            // that nothing was written there.
            if (arquivo.isEmpty()) return TextoErro(erro.Numero(), erro.Descricao());
            return ResultadoSemArquivo(erro.Numero(), LeituraDoRelatorioFalhou(erro), arquivo);
        }
        indice_ = {EntradaPagina()};
    } else if (!rs_) {
        return {};
    }
    c.exporta = vgExporta;
    c.tipo = tipoImpressao_;
    c.registraIndice = !c.ehImpressora;
    c.comProgresso = c.ehImpressora || vgExporta != kExportaNenhum;

    // The run's paper, orientation and copies last as long as its job (TrabalhoImpressao).
    QPrinter& impressora = ImpressoraPrograma();
    int repeticoes = 1;
    if (c.ehImpressora) {
        impressora.setPageSize(QPageSize(QPageSize::A4));
        impressora.setPageOrientation(LarguraPaginaMm() > AlturaPaginaMm() ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
        impressora.setCopyCount(1);
        if (vgNumPg == PgTodas && c.tipo == kImpressaoGrafico && copias_ > 1) {
            // A printer that cannot make the copies gets the document that many times.
            if (impressora.supportsMultipleCopies()) impressora.setCopyCount(copias_);
            else repeticoes = copias_;
        }
        if (c.tipo == kImpressaoTexto && impressora.outputFormat() == QPrinter::PdfFormat &&
            !MotorRelatorio().ImpressoraTextoDefinida()) {
            // No printer: the text pages go whole to the file the job named. No printer's line
            // pitch binds a file, so they are the text export's pages, made as the export makes
            // them (texts measured in the report's fonts, so none is shortened) on a page picture.
            c.textoArquivo = std::make_unique<ImpressaoTextoArquivo>(trabalho->Arquivo(),
                                                                     impressora.pageLayout(), windowTitle());
            c.exporta = kExportaTexto;
            c.tipo = kImpressaoGrafico;
            c.impressora = ReportSurface::Pagina(LarguraPaginaMm(), AlturaPaginaMm());
            c.impressora->PaginaDeTexto = [&c](const QStringList& linhas, int colunas) {
                c.textoArquivo->Pagina(linhas, colunas);
            };
        } else {
            c.impressora = ReportSurface::Impressora(impressora);
        }
        c.saida = c.impressora.get();
    } else {
        c.saida = fp_->picAux();
    }
    corrida_ = &c;
    c.saida->LimpaFalha();
    c.saida->vgArqExportados.clear();
    if (c.tipo == kImpressaoTexto && c.exporta != kExportaHtml) {
        c.saida->Fonte = FonteDaGrade();
    } else {
        c.saida->Fonte = FonteBase();
    }
    c.saida->FontePagina = FonteBase();
    c.saida->ForeColor = 0;

    const bool paisagem = LarguraPaginaMm() > AlturaPaginaMm();
    Comando(QStringLiteral("INICIOREL"),
            {{QStringLiteral("TITULO"), windowTitle()},
             {QStringLiteral("CABECALHO"), c.textoArquivo ? QStringLiteral("0") : QStringLiteral("-1")},
             {QStringLiteral("DESTINO"), vgArqDestino},
             {QStringLiteral("FUNDO"), QStringLiteral("16750950")},
             {QStringLiteral("ALTURA"), NumeroComando(alturaTw_)},
             {QStringLiteral("LARGURA"), NumeroComando(larguraTw_)},
             {QStringLiteral("PAPEL"), NumeroComando(AlturaPaginaMm()) + QLatin1Char('*') +
                                           NumeroComando(LarguraPaginaMm()) + QLatin1Char('*') +
                                           (paisagem ? QStringLiteral("2") : QStringLiteral("1"))},
             {QStringLiteral("ENVIAEMAIL"), vgEnviaEMail ? QStringLiteral("-1") : QStringLiteral("0")}});
    if (c.comProgresso) {
        vgFG = new frmGauge();
        vgQReg = 0;
        vgFG->vgFrmOrigem = this;
        vgFG->MostraGauge(windowTitle());
        if (vgEnviaEMail) vgFG->setWindowTitle(CarregaResString(1150));
        c.saida->vgFG = vgFG;
    }

    QString erro;
    const long contaAntes = fp_->vgContaPg, refAntes = fp_->vgPagRef;
    if (c.preview) erro = ExecutaPreview(vgNumPg);
    else erro = ExecutaDocumento(vgNumPg, repeticoes);
    if (aposPreview) {
        fp_->vgContaPg = contaAntes;
        fp_->vgPagRef = refAntes;
    }
    // A run that ended before its first page has no data to show, unless its rows could not be read.
    if (!c.preview && estado_ == RelPendente) {
        c.saida->Abandona();
        estado_ = c.leituraFalhou ? RelDesenhando : RelSemDados;
    }
    if (c.preview && primeira && estado_ == RelPendente && fp_->vgContaPg == 0) estado_ = RelSemDados;

    // A cancel the engine met while writing the last page counts as one the rows met.
    if (c.comProgresso && frmGauge::Cancelado(vgFG)) c.cancelou = true;
    if (c.cancelou) {
        cancelou_ = kVerdadeiro;
        c.saida->Abandona();
        if (c.ehImpressora) impressora.abort();
    }
    Comando(QStringLiteral("FIMREL"), {});
    if (c.ehImpressora) {
        c.impressora->Termina();
        if (c.textoArquivo) {
            if (c.saida->Abandonada())
                c.textoArquivo->Cancela();
            else if (!c.textoArquivo->Termina())
                c.saida->RegistraFalha(kErroArquivoExportacao, c.textoArquivo->Erro());
        }
    }
    if (vgEnviaEMail) arqExportados_ = c.saida->vgArqExportados;
    QString resultado = c.saida->FalhaNumero != 0
                            ? ResultadoSemArquivo(c.saida->FalhaNumero, c.saida->FalhaTexto, arquivo)
                            : erro;
    c.saida->vgFG = nullptr;
    if (vgFG) {
        vgFG->Fecha();
        delete vgFG.data();
    }
    if (c.cancelou && !vgEnviaEMail) AvisaCancelamento(arquivo);
    TrazPreviewParaFrente(aposPreview);
    corrida_ = nullptr;
    c.impressora.reset();
    return resultado;
}

QString DestinoEmail(const QString& arquivo, const QString& extensao, std::unique_ptr<QTemporaryDir>& pasta,
                     QString& erro) {
    pasta.reset();
    if (!Vazio(arquivo)) return arquivo;
    pasta = std::make_unique<QTemporaryDir>();
    if (pasta->isValid()) return pasta->filePath(QStringLiteral("Temp.") + extensao);
    erro = QStringLiteral("%1 - %2").arg(kErroArquivoExportacao).arg(pasta->errorString());
    pasta.reset();
    return {};
}

ArquivosEmail EntregaArquivosEmail(QString& listados, std::unique_ptr<QTemporaryDir>& pasta) {
    ArquivosEmail r;
    r.arquivos = listados.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    r.pasta = std::move(pasta);
    listados.clear();
    return r;
}

QString ResultadoSemArquivo(long numero, const QString& texto, const QString& arquivo) {
    // A file that could not be written or put in place is named by its own failure already.
    if (arquivo.isEmpty() || numero == kErroArquivoExportacao || numero == kErroDiscoCheio)
        return TextoErro(numero, texto);
    return TextoErro(kErroArquivoExportacao, NadaGravado(arquivo, texto));
}

QString NadaGravado(const QString& arquivo, const QString& motivo) {
    const QString texto = CarregaResStringParam(kTextoNadaGravado, QStringList{arquivo, motivo});
    return texto.isEmpty() ? motivo : texto;
}

void AvisaCancelamento(const QString& arquivo) {
    if (!arquivo.isEmpty())
        CaixaMensagem(CarregaResStringParam(kTextoCanceladoSemArquivo, QStringList{arquivo}),
                      CAIXA_EXCLAMACAO);
}

void MostraResultadoExecucao(const QString& resultado, const QString& funcao, const QString& origem) {
    DBox& box = DBox::Instancia();
    const qsizetype traco = resultado.indexOf(QLatin1String(" - "));
    box.NumErro(traco > 0 ? resultado.left(traco).toLong() : 0);
    box.Description = traco > 0 ? resultado.mid(traco + 3) : resultado;
    box.FunctionName(funcao);
    box.Origem = origem;
    box.Show();
}

} // namespace zorv
