/*
 * The vehicle model form: two text fields, the make (picked from the make table through a list
 * button) and the model description, bound to the "Modelo" table. Each field's column name, label
 * and tooltip texts and empty-field message come from one small table indexed by field.
 * CarregaVariaveis fills var_ from the screen or from the current row, and Valida refuses the
 * first empty value in field order.
 */
#include "frmFrm00624.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <array>
#include <QLabel>
#include <QLineEdit>

#include "ArranjoForm.h"
#include "ConexaoAplicacao.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GColumns.h"
#include "GDataBase.h"
#include "GFigura.h"
#include "GListV.h"
#include "GTable.h"
#include "GTables.h"
#include "Numeros.h"
#include "Twips.h"

namespace zorv {

namespace {

constexpr int kFiguraListaFrm00624 = 3;
constexpr int kBotaoListaFrm00624 = 2;
const QString kTabelaFrm00624 = QStringLiteral("Modelo");
const QString kTabelaMarcas = QStringLiteral("Marca do veiculo");
const QString kColunaMarcas = QStringLiteral("Descrição da marca");

struct DefinicaoCampoFrm00624 {
    const char* coluna;
    int textoRotulo, textoDica;
    const char* mensagemVazio;
};
// Indexed by field number, so entry i is txtCp(i) and Label(i).
const DefinicaoCampoFrm00624 kCamposFrm00624[frmFrm00624::NumCampos] = {
    {"Marca", 15615, 15616, "Marca não pode ser vazio!"},
    {"Descrição do modelo", 15617, 15618, "Descrição do modelo não pode ser vazio!"},
};

} // namespace

frmFrm00624::frmFrm00624(QWidget* parent) : ModeloCadastro(parent) {
    setObjectName(QStringLiteral("frmFrm00624"));
    textoTitulo_ = 15610;
    vgFormID_ = 624;
    vgIdentTab_ = kTabelaFrm00624;
    vgIndDefault_ = QStringLiteral("Marca e modelo");
    vgRepeticao_ = kIndisponivel;
    vgUltimoTabIndex_ = 1;
    abertura_ = AbreNovo;
    ativacaoLimpaPriVez_ = true;
    SetVgFiltroEmUso(kVerdadeiro);

    QWidget* painel = CriaPainel0();
    std::array<QLineEdit*, NumCampos> textos{};
    for (int i = 0; i < NumCampos; ++i) {
        auto* rotulo = new QLabel(painel);
        rotulo->setObjectName(QStringLiteral("Label(%1)").arg(i));
        rotulos_[size_t(i)] = rotulo;
        auto* texto = new QLineEdit(painel);
        texto->setObjectName(QStringLiteral("txtCp(%1)").arg(i));
        texto->setProperty("DataField", QString::fromUtf8(kCamposFrm00624[i].coluna));
        textos[size_t(i)] = texto;
    }
    auto* botao = new GBotao(painel);
    // DefineCampos finds the button again by this name as controller button 2 of the make field.
    botao->setObjectName(QStringLiteral("bottxtCampo0(2)"));
    botao->SetPicture(GFigura::DeRecurso(kFiguraListaFrm00624));
    botao->setFixedSize(18, 22);
    botao->ModoExecucao();
    // The make first (picked from its list), then the model's name.
    MolduraCampos modelo(painel, QString());
    // The make's row holds its button; the model name goes on a new row below it.
    modelo.Campo(rotulos_[CpMarca], textos[CpMarca], {botao});
    modelo.Linha().Campo(rotulos_[CpModelo], textos[CpModelo]);
    auto* grade = new QVBoxLayout(painel);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->addWidget(modelo.Caixa());
    grade->addStretch(1);
    OrdemDeTabulacao({textos[CpMarca], textos[CpModelo]});

    auto* browse = new GListV(this);
    browse->setObjectName(QStringLiteral("grdBrowse"));
    browse->hide();
    DefineGrdBrowse(browse);
    auto* raiz = new QGridLayout(this);
    raiz->addWidget(painel, 0, 0);
    raiz->addWidget(browse, 0, 0);
    resize(PixelsX(4500), PixelsY(1320));
    CarregaForm();
}

void frmFrm00624::DefineCampos() {
    GDataBase* banco = BancoAplicacao();
    const GTable* tabela = banco ? banco->Tables().Item(kTabelaFrm00624) : nullptr;
    for (int i = 0; i < NumCampos; ++i) {
        auto* c = new FormataCampos(this);
        QWidget* controle = findChild<QWidget*>(QStringLiteral("txtCp(%1)").arg(i));
        c->SetCtPri(controle);
        if (tabela)
            if (const GColumn* coluna = tabela->Columns().Item(QString::fromUtf8(kCamposFrm00624[i].coluna)))
                c->DefineColuna(*coluna);
        // Both fields are text with the same mask; only the model name has a length limit (20).
        c->SetDataType(FormataCampos::Texto);
        c->SetMask(QStringLiteral("@!"));
        if (i == CpModelo) c->SetMaxLength(20);
        if (i == CpMarca) {
            // The makes as they are when the list drops or a search starts (its AutoRebind).
            c->SetSource(kTabelaMarcas);
            c->SetBoundColumn(kColunaMarcas);
            c->SetListFields(kColunaMarcas);
            c->SetOrderFields(kColunaMarcas);
            // The background label is a sibling of the make control, placed beneath it in stacking
            // order.
            auto* fundo = new QLabel(controle->parentWidget());
            fundo->setObjectName(QStringLiteral("labFdo0"));
            fundo->lower();
            c->SetCtFdo(fundo);
            c->SetCtBot(kBotaoListaFrm00624, findChild<QWidget*>(QStringLiteral("bottxtCampo0(2)")));
        }
        AdicionaCampo(c);
        TextoDoCampo(i, rotulos_[size_t(i)], kCamposFrm00624[i].textoRotulo, kCamposFrm00624[i].textoDica);
    }
}

void frmFrm00624::CarregaVariaveis(int origem) {
    for (int i = 0; i < NumCampos; ++i) {
        const QString coluna = QString::fromUtf8(kCamposFrm00624[i].coluna);
        // Origin 1 reads each control's value as text. Any other origin reads the current row, and
        // leaves var_ as it was when there is no current record.
        if (origem == 1) {
            if (FormataCampos* c = txtCampoTab(i)) var_[size_t(i)] = c->Value().toString();
        } else if (TemRegistroAtual()) {
            var_[size_t(i)] = TextoDaLinha(coluna);
        }
    }
}

QString frmFrm00624::Valida(short& coluna) {
    // The fields are checked in order against var_ as last loaded. The first empty one sets a
    // column counted from 1 (an empty make gives 1) and returns its message; an empty string means
    // both are filled.
    for (int i = 0; i < NumCampos; ++i)
        if (Vazio(var_[size_t(i)])) {
            coluna = short(i + 1);
            return QString::fromUtf8(kCamposFrm00624[i].mensagemVazio);
        }
    return {};
}

} // namespace zorv
