#pragma once

namespace zorv {

class GConnection;
class GDataBase;

// Begins a transaction and rolls it back when it goes out of scope, unless Confirma()
// committed it: a caller can no longer forget the rollback on an error path.
class GuardaTransacao {
public:
    explicit GuardaTransacao(GConnection& conexao);
    explicit GuardaTransacao(GDataBase& banco);
    ~GuardaTransacao();
    GuardaTransacao(const GuardaTransacao&) = delete;
    GuardaTransacao& operator=(const GuardaTransacao&) = delete;

    // Commits; raises when the commit fails (the guard then still rolls back).
    void Confirma();
    bool Ativa() const { return ativa_; }

private:
    GConnection* conexao_ = nullptr;
    GDataBase* banco_ = nullptr;
    bool ativa_ = false;
};

} // namespace zorv
