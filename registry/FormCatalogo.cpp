#include "FormCatalogo.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "CaixaMensagem.h"
#include "ComandosCadastro.h"
#include "Contexto.h"
#include "FormataCampos.h"
#include "GErro.h"
#include "GListV.h"
#include "Numeros.h"
#include "Recursos.h"
#include "Twips.h"

namespace zorv {

namespace {

constexpr int kMargemPainel = 15;      // twips
constexpr int kAlturaPainel = 810;     // twips
constexpr QRect kGrdBrowse(60, 330, 1575, 795);
constexpr int kTextoSairVazio = 82;

QString Nome(const char* texto) {
    return QString::fromUtf8(texto);
}

} // namespace

FormCatalogo::FormCatalogo(const ConfiguracaoCatalogo& config, QWidget* parent)
    : ModeloCadastro(parent), config_(config) {
    vgFormID_ = config.formId;
    vgIdentTab_ = Nome(config.tabela);
    vgIndDefault_ = Nome(config.indiceDefault);
    vgTemProcura_ = config.procuraEFiltro;
    vgTemFiltro_ = config.procuraEFiltro;
    vgRepeticao_ = kIndisponivel;
    vgUltimoTabIndex_ = 0;
    textoTitulo_ = config.textoTitulo;
    abertura_ = AbreNovo;
    releRegistro_ = config.releRegistro;

    QWidget* painel = CriaPainel0();
    painel->setGeometry(RetanguloEmPixels(
        QRect(kMargemPainel, kMargemPainel, config.largura - 2 * kMargemPainel, kAlturaPainel)));
    auto* browse = new GListV(this);
    browse->setObjectName(QStringLiteral("grdBrowse"));
    browse->setGeometry(RetanguloEmPixels(kGrdBrowse));
    browse->hide();
    DefineGrdBrowse(browse);
    resize(PixelsX(config.largura), PixelsY(config.altura));
}

void FormCatalogo::DefineCampos() {
    QWidget* painel = Painel0();
    auto* rotulo = new QLabel(painel);
    rotulo->setObjectName(QStringLiteral("Label(0)"));
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rotulo->setGeometry(RetanguloEmPixels(config_.rotulo));
    auto* texto = new QLineEdit(painel);
    texto->setObjectName(QStringLiteral("txtCp(0)"));
    texto->setProperty("DataField", Nome(config_.coluna));
    texto->setGeometry(RetanguloEmPixels(config_.campo));
    auto* campo = new FormataCampos(this);
    campo->SetCtPri(texto);
    campo->SetDataType(FormataCampos::Texto);
    campo->SetMask(QStringLiteral("@!"));
    campo->SetMaxLength(config_.tamanho);
    AdicionaCampo(campo);
    TextoDoCampo(0, rotulo, config_.textoRotulo, config_.textoDica);
}

void FormCatalogo::CarregaVariaveis(int origem) {
    tentado_ = false;
    try {
        if (origem == 1) {
            descricao_ = txtCampoTab(0)->Value().toString();
        } else {
            if (!TemRegistroAtual()) return;
            descricao_ = TextoDaLinha(Nome(config_.coluna));
        }
    } catch (const GErro&) {
    }
}

QString FormCatalogo::Valida(short& coluna) {
    tentado_ = true;
    if (!Vazio(descricao_)) return {};
    coluna = 1;
    return Nome(config_.mensagemVazio);
}

bool FormCatalogo::CampoTecla(int indice, QKeyEvent* tecla) {
    if (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter) return false;
    if (FormataCampos* c = txtCampoTab(indice)) c->LostFocus();
    return true;
}

bool FormCatalogo::eventFilter(QObject* objeto, QEvent* evento) {
    // How the field is left, for CampoSaiu, which the leaving of the field calls next.
    if (evento->type() == QEvent::FocusOut) razaoSaida_ = static_cast<QFocusEvent*>(evento)->reason();
    return ModeloCadastro::eventFilter(objeto, evento);
}

// Leaving the field in the forms that save there.
void FormCatalogo::CampoSaiu(int indice) {
    if ((!config_.salvaAoSair && !config_.perguntaAoSair) || vgSituacao() == SitVendo || saindo_) return;
    // No leaving: a refused save giving the focus back to the form (the record as it stands was
    // just refused, and would be again), nor a click outside the form, whose toolbar acts on the
    // form as it stands (its save, cancel, navigation).
    const QPointer<QWidget> destino = QApplication::focusWidget();
    QWidget* campo = txtCampoTab(indice) ? txtCampoTab(indice)->CtPriWidget() : nullptr;
    if (tentado_ && razaoSaida_ == Qt::OtherFocusReason && destino && campo && destino->isAncestorOf(campo))
        return;
    if (razaoSaida_ == Qt::MouseFocusReason && destino && !isAncestorOf(destino)) return;
    // The save and the question move the focus; those moves are no new leaving.
    saindo_ = true;
    struct Fim {
        bool& saindo;
        ~Fim() { saindo = false; }
    } fim{saindo_};
    const bool vazia = Vazio(descricao_);
    if (config_.salvaAoSair && indice == vgUltimoTabIndex()) {
        short coluna = 0;
        SalvaDados(this, coluna);
    }
    if (!vazia) return;
    QApplication::beep();
    const int resposta = CaixaMensagem(Nome(config_.mensagemVazio) + QStringLiteral("\n\n") +
                                           CarregaResString(kTextoSairVazio),
                                       CAIXA_SIM_NAO | CAIXA_PARE | CAIXA_SEGUNDO_PADRAO, ctx().g_titulo);
    FormataCampos* c = txtCampoTab(indice);
    if (resposta == RESPOSTA_NAO) {
        if (c) c->SetFocus();
    } else if (destino && c && c->CtPriWidget() && !destino->isAncestorOf(c->CtPriWidget()) &&
               destino != c->CtPriWidget()) {
        // The refusal put the focus back in the field; it goes on where it was going.
        destino->setFocus();
    }
}

} // namespace zorv
