#pragma once
#include <QRect>

#include "ModeloCadastro.h"

namespace zorv {

// One catalogue (groups, subgroups, colours): a list of descriptions, one per record.
struct ConfiguracaoCatalogo {
    int formId;
    const char* tabela;
    const char* coluna;
    int tamanho;
    int textoTitulo, textoRotulo, textoDica;
    const char* indiceDefault; // empty: the order selector stays off
    bool procuraEFiltro;
    // Leaving the field checks it and saves.
    bool salvaAoSair;
    // Showing a record reads it again from the database.
    bool releRegistro;
    const char* mensagemVazio;
    int largura, altura; // twips
    QRect campo, rotulo; // twips
    // Leaving an empty description asks whether to leave it so, without saving.
    bool perguntaAoSair = false;
};

// The catalogue form: one text field in capitals; Enter formats the field and does nothing
// else; in the forms that save on leaving the field, an empty description brings the save's
// refusal and the question whether to leave it empty.
class FormCatalogo : public ModeloCadastro {
    Q_OBJECT
public:
    FormCatalogo(const ConfiguracaoCatalogo& config, QWidget* parent = nullptr);

    QString Descricao() const { return descricao_; }

protected:
    void DefineCampos() override;
    void CarregaVariaveis(int origem) override;
    QString Valida(short& coluna) override;
    QVariantList ChaveDoRegistro() const override { return {descricao_}; }
    bool CampoTecla(int indice, QKeyEvent* tecla) override;
    void CampoSaiu(int indice) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    const ConfiguracaoCatalogo& config_;
    QString descricao_;
    bool saindo_ = false;
    // The record as it stands went to a save (its check ran); any new value clears it.
    bool tentado_ = false;
    Qt::FocusReason razaoSaida_ = Qt::OtherFocusReason;
};

} // namespace zorv
