#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

class QWidget;

namespace zorv {

class FonteListaValores;

// The field as the drop-down, the calculator and the other windows a field opens see it: the
// window keeps it as its CtTransfer while it serves it and writes the answer back through it.
// The field controller implements it; every member has a default that does what the windows
// expect of a field without that setting.
class CampoTransferencia {
public:
    virtual ~CampoTransferencia() = default;

    // The text as the field shows it; setting it formats it as the field does.
    virtual QString Text() const = 0;
    virtual void SetText(const QString& texto) = 0;
    // A row chosen whose text is the one shown already: the field's value changed all the same.
    virtual void ValorMudouSemTexto() {}
    virtual QVariant Value() const { return Text(); }
    virtual void SetValue(const QVariant& valor) { SetText(valor.toString()); }
    virtual QString Mask() const { return {}; }
    virtual void SetFocus() {}
    // The control the user types into, when the field has one.
    virtual QWidget* WidgetDoCampo() const { return nullptr; }
    // The field's own handling of the loss of focus, run when a window it opened goes away.
    virtual void LostFocus() {}
    virtual void SetSel(int inicio, int tamanho) {
        (void)inicio;
        (void)tamanho;
    }

    // Lookup and search settings.
    virtual QString Source() const { return {}; }
    virtual QString Filter() const { return {}; }
    virtual QString RelationValue() const { return {}; }
    virtual QString ListFields() const { return {}; }
    virtual QString ShowFields() const { return ListFields(); }
    virtual QString BoundColumn() const { return {}; }
    virtual QString PesqSQLExpression() const { return {}; }
    virtual QString PesqFieldCapture() const { return {}; }
    // Where the lookup rows come from; none gives an empty list.
    virtual FonteListaValores* DataBase() const { return nullptr; }

    // A value as a field of that data type, mask and value list would show it.
    virtual QString FormatField(const QVariant& valor, const QString& mascara, int tipo,
                                const QString& listFields = {}) const {
        (void)listFields;
        return FormataPadrao(valor, mascara, tipo);
    }
    // Dates by the mask's date format, numbers as the old runtime wrote them, texts as they are.
    static QString FormataPadrao(const QVariant& valor, const QString& mascara, int tipo);

    // The bound value of a code field, and -2 while a drop-down writes a chosen row back.
    QVariant vgValueAtual;
    short vgNaoEClick = 0;

    // Lives and dies with the field, so a window can tell that the field it serves is gone.
    QObject* Sentinela() { return &sentinela_; }

private:
    QObject sentinela_;
};

} // namespace zorv
