#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zorv {

// The form's store of a control's properties, by name. A value equal to its default is
// not written, so a stored layout holds only what differs from a fresh control.
class GPropriedades {
public:
    QVariant ReadProperty(const QString& nome, const QVariant& padrao = {}) const;
    void WriteProperty(const QString& nome, const QVariant& valor, const QVariant& padrao = {});

    bool Contem(const QString& nome) const { return valores_.contains(nome); }
    QStringList Nomes() const { return valores_.keys(); }
    int Quantidade() const { return static_cast<int>(valores_.size()); }

private:
    QMap<QString, QVariant> valores_;
};

} // namespace zorv
