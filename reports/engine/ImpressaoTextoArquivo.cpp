#include "ImpressaoTextoArquivo.h"

#include <QFontMetricsF>
#include <QPdfWriter>
#include <algorithm>

#include "ReportEngineInterno.h"
#include "Win1252.h"

namespace zorv {

namespace {

// The size of the text pages' font (Courier New 8, as the text export measures its lines).
constexpr double kPontosGrade = 8;

QFont FonteFixa(double pontos) {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSizeF(pontos);
    return f;
}

} // namespace

ImpressaoTextoArquivo::ImpressaoTextoArquivo(const QString& arquivo, const QPageLayout& papel,
                                             const QString& titulo)
    : caminho_(arquivo), titulo_(titulo), papel_(papel),
      emTexto_(arquivo.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive)) {}

ImpressaoTextoArquivo::~ImpressaoTextoArquivo() {
    Cancela();
}

bool ImpressaoTextoArquivo::Abre() {
    arquivo_ = std::make_unique<ArquivoAtomico>(caminho_, ArquivoAtomico::kModoDoUsuario);
    if (!arquivo_->Abre()) {
        erro_ = arquivo_->Erro();
        arquivo_.reset();
        return false;
    }
    if (emTexto_) return true;
    pdf_ = std::make_unique<QPdfWriter>(&arquivo_->Arquivo());
    pdf_->setPageLayout(papel_);
    pdf_->setTitle(titulo_);
    if (pintor_.begin(pdf_.get())) return true;
    erro_ = QStringLiteral("Não foi possível criar o arquivo ") + caminho_;
    Cancela();
    return false;
}

void ImpressaoTextoArquivo::Pagina(const QStringList& linhas, int colunas) {
    if (!erro_.isEmpty()) return;
    if (!arquivo_ && !Abre()) return;
    ++paginas_;
    if (!emTexto_) {
        DesenhaPagina(linhas, colunas);
        return;
    }
    // The blank lines after the page's last text go with the form feed that ends it.
    qsizetype ultima = linhas.size();
    while (ultima > 0 && SemBrancosFinais(linhas[ultima - 1]).isEmpty())
        --ultima;
    QString texto;
    for (qsizetype i = 0; i < ultima; ++i)
        texto += SemBrancosFinais(linhas[i]) + QStringLiteral("\r\n");
    texto += QChar(12);
    // A write that fell short stays with the file, for Termina to say.
    arquivo_->Arquivo().write(ParaWin1252(texto));
}

void ImpressaoTextoArquivo::DesenhaPagina(const QStringList& linhas, int colunas) {
    if (paginas_ > 1) pdf_->newPage();
    for (const QString& l : linhas)
        colunas = std::max(colunas, int(SemBrancosFinais(l).size()));
    // The page's columns and lines at the grid's size, made smaller when they would not fit
    // the printable area: no line is cut and no line falls off the paper.
    const QFontMetricsF medida(FonteFixa(kPontosGrade), pdf_.get());
    const double largura = medida.horizontalAdvance(QString(std::max(colunas, 1), QLatin1Char('X')));
    const double passo = medida.height();
    const double escala =
        std::min({1.0, pdf_->width() / largura,
                  pdf_->height() / (passo * double(std::max<qsizetype>(linhas.size(), 1)))});
    const QFont fonte = FonteFixa(kPontosGrade * escala);
    pintor_.setFont(fonte);
    pintor_.setPen(Qt::black);
    double y = QFontMetricsF(fonte, pdf_.get()).ascent();
    for (const QString& l : linhas) {
        pintor_.drawText(QPointF(0, y), SemBrancosFinais(l));
        y += passo * escala;
    }
}

bool ImpressaoTextoArquivo::Termina() {
    if (!erro_.isEmpty()) {
        Cancela();
        return false;
    }
    if (!arquivo_) return true;
    if (pintor_.isActive()) pintor_.end();
    pdf_.reset();
    const bool gravado = arquivo_->Conclui();
    if (!gravado) erro_ = arquivo_->Erro();
    arquivo_.reset();
    return gravado;
}

void ImpressaoTextoArquivo::Cancela() {
    if (pintor_.isActive()) pintor_.end();
    pdf_.reset();
    // The new file goes with its writer; the name keeps what it had.
    arquivo_.reset();
}

} // namespace zorv
