/*
 * Installs on the team's PostgreSQL server the table of the evaluators' public keys and, when the
 * journal table exists, the functions through which an evaluator appends his hash-chained journal
 * rows. Keys change only by being added or by one revocation, and triggers refuse every other
 * update, deletion or truncation; an evaluator sees only his own keys, through a view over a
 * SECURITY DEFINER function filtered on session_user. Stored journal rows never change; an
 * evaluator asks talvenor_jurnal_pozitie where his chain stands, then sends the next rows to
 * talvenor_primeste_jurnal. Each statement is written so a later run can repeat it.
 */
#include "registru/echipa/SchemaJurnalEchipa.h"

#include <QSqlQuery>

#include "registru/SqlRegistru.h"

namespace SchemaJurnalEchipa {

namespace {

// The moment the server's functions write: now, in the program's format.
#define TALVENOR_ACUM "to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')"

// A key's fingerprint is the server's own (the SHA-256 of its bytes), checked by the table.
const char* const TabelulCheilor = R"(CREATE TABLE IF NOT EXISTS public.chei_evaluatori (
    login text NOT NULL,
    cheie text NOT NULL CHECK (cheie ~ '^[0-9a-f]{64}$'),
    amprenta text PRIMARY KEY CHECK (amprenta = encode(sha256(decode(cheie, 'hex')), 'hex')),
    adaugata text NOT NULL,
    revocata text
))";

// A key stays: it is never deleted, and its one change is its revocation, once.
const char* const CheiNeschimbate = R"(CREATE OR REPLACE FUNCTION public.talvenor_cheie_neschimbata()
RETURNS trigger LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
    IF TG_OP = 'UPDATE' AND OLD.revocata IS NULL AND NEW.revocata IS NOT NULL AND NEW.login = OLD.login
       AND NEW.cheie = OLD.cheie AND NEW.amprenta = OLD.amprenta AND NEW.adaugata = OLD.adaugata THEN
        RETURN NEW;
    END IF;
    RAISE EXCEPTION 'cheile evaluatorilor nu se schimba si nu se sterg; o cheie se revoca o singura data'
        USING ERRCODE = 'TV012';
END $$)";

// Registers a public key for an evaluator's login and returns its fingerprint, computed exactly as
// the table's CHECK does. The key must be 64 lowercase hex digits, and the login a role that can
// log in, is not a superuser and has USAGE of talvenor_evaluator; otherwise it raises TV011,
// showing the login's control characters as '?' and cutting it to 100 characters. A fingerprint
// held by another login is refused; the same key added again for the same login hits ON CONFLICT
// DO NOTHING, so the call returns the fingerprint and leaves the row, and any revocation on it,
// unchanged.
const char* const AdaugaCheie = R"(CREATE OR REPLACE FUNCTION public.talvenor_adauga_cheie(login_ text, cheie_ text)
RETURNS text LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
    amprenta_ text;
    al text;
BEGIN
    IF cheie_ IS NULL OR cheie_ !~ '^[0-9a-f]{64}$' THEN
        RAISE EXCEPTION 'cheia publica trebuie sa aiba 64 de cifre hexazecimale (0-9, a-f)' USING ERRCODE = 'TV011';
    END IF;
    IF login_ IS NULL OR NOT EXISTS (SELECT 1 FROM pg_roles r WHERE r.rolname = login_ AND r.rolcanlogin
                                     AND NOT r.rolsuper AND pg_has_role(r.oid, 'talvenor_evaluator', 'USAGE')) THEN
        RAISE EXCEPTION '"%" nu este un utilizator cu rolul talvenor_evaluator',
            left(regexp_replace(coalesce(login_, ''), '[[:cntrl:]]', '?', 'g'), 100)
            USING ERRCODE = 'TV011';
    END IF;
    amprenta_ := encode(sha256(decode(cheie_, 'hex')), 'hex');
    SELECT c.login INTO al FROM public.chei_evaluatori c WHERE c.amprenta = amprenta_;
    IF FOUND AND al <> login_ THEN
        RAISE EXCEPTION 'cheia este inregistrata deja pentru alt evaluator (%)', al USING ERRCODE = 'TV011';
    END IF;
    INSERT INTO public.chei_evaluatori (login, cheie, amprenta, adaugata)
        VALUES (login_, cheie_, amprenta_, )" TALVENOR_ACUM R"() ON CONFLICT (amprenta) DO NOTHING;
    RETURN amprenta_;
END $$)";

// The key named by its fingerprint, whole or its first 32 characters at least (as it is shown).
const char* const RevocaCheie = R"(CREATE OR REPLACE FUNCTION public.talvenor_revoca_cheie(login_ text, amprenta_ text, de_la text)
RETURNS text LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
    gasita public.chei_evaluatori;
    cate int;
    moment_ text := coalesce(de_la, )" TALVENOR_ACUM R"();
BEGIN
    IF amprenta_ IS NULL OR amprenta_ !~ '^[0-9a-f]{32,64}$' THEN
        RAISE EXCEPTION 'amprenta cheii trebuie sa aiba cel putin 32 de cifre hexazecimale' USING ERRCODE = 'TV011';
    END IF;
    IF NOT public.talvenor_moment_bun(moment_, '9999') THEN
        RAISE EXCEPTION 'momentul revocarii se scrie AAAA-LL-ZZTHH:MM:SS.mmmZ (UTC)' USING ERRCODE = 'TV011';
    END IF;
    SELECT count(*) INTO cate FROM public.chei_evaluatori c WHERE c.login = login_ AND left(c.amprenta, length(amprenta_)) = amprenta_;
    IF cate <> 1 THEN
        RAISE EXCEPTION '% nu are o cheie cu amprenta %', left(regexp_replace(coalesce(login_, ''), '[[:cntrl:]]', '?', 'g'), 100),
            amprenta_ USING ERRCODE = 'TV011';
    END IF;
    SELECT * INTO gasita FROM public.chei_evaluatori c WHERE c.login = login_ AND left(c.amprenta, length(amprenta_)) = amprenta_;
    IF gasita.revocata IS NOT NULL THEN
        RAISE EXCEPTION 'cheia a fost revocata deja, de la %', gasita.revocata USING ERRCODE = 'TV011';
    END IF;
    UPDATE public.chei_evaluatori SET revocata = left(moment_, 23) || 'Z' WHERE amprenta = gasita.amprenta;
    RETURN left(moment_, 23) || 'Z';
END $$)";

// What an evaluator reads of the keys: his own, under the table's name in his reading schema.
const char* const Chei[] = {
    TabelulCheilor,
    CheiNeschimbate,
    "DROP TRIGGER IF EXISTS cheie_neschimbata ON public.chei_evaluatori",
    "CREATE TRIGGER cheie_neschimbata BEFORE UPDATE OR DELETE ON public.chei_evaluatori"
    " FOR EACH ROW EXECUTE FUNCTION public.talvenor_cheie_neschimbata()",
    "DROP TRIGGER IF EXISTS cheie_neschimbata_golire ON public.chei_evaluatori",
    "CREATE TRIGGER cheie_neschimbata_golire BEFORE TRUNCATE ON public.chei_evaluatori"
    " FOR EACH STATEMENT EXECUTE FUNCTION public.talvenor_cheie_neschimbata()",
    AdaugaCheie,
    RevocaCheie,
    "REVOKE ALL ON FUNCTION public.talvenor_adauga_cheie(text, text), public.talvenor_revoca_cheie(text, text, text),"
    " public.talvenor_cheie_neschimbata() FROM PUBLIC",
    "REVOKE ALL ON public.chei_evaluatori FROM PUBLIC, talvenor_evaluator, talvenor_coordonator",
    "GRANT SELECT ON public.chei_evaluatori TO talvenor_coordonator",
    "CREATE OR REPLACE FUNCTION public.talvenor_cheile_mele() RETURNS SETOF public.chei_evaluatori LANGUAGE sql"
    " STABLE SECURITY DEFINER SET search_path = pg_catalog AS"
    " $$ SELECT * FROM public.chei_evaluatori WHERE login = session_user $$",
    "REVOKE ALL ON FUNCTION public.talvenor_cheile_mele() FROM PUBLIC",
    "GRANT EXECUTE ON FUNCTION public.talvenor_cheile_mele() TO talvenor_evaluator",
    "CREATE OR REPLACE VIEW talvenor_citire.chei_evaluatori AS SELECT * FROM public.talvenor_cheile_mele()",
    "GRANT SELECT ON talvenor_citire.chei_evaluatori TO talvenor_evaluator",
};

// A journal row's hash, as the program computes it (RandJurnal.h).
const char* const FunctiaHash = R"(CREATE OR REPLACE FUNCTION public.talvenor_hash_jurnal(
    registru text, nr bigint, evaluare text, versiune bigint, actiune text, cine text, momentul text, motiv text,
    semnificatie text, amprenta text, cheie text, anterior text)
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT pg_catalog.encode(pg_catalog.sha256(pg_catalog.convert_to(pg_catalog.array_to_string(ARRAY[
        'talvenor-jurnal-1', registru, nr::text, evaluare, versiune::text, actiune, cine, momentul, motiv,
        semnificatie, amprenta, cheie, anterior], E'\x1f'), 'UTF8')), 'hex')
$$)";

// Rows stay as they were received.
const char* const JurnalNeschimbat = R"(CREATE OR REPLACE FUNCTION public.talvenor_jurnal_neschimbat()
RETURNS trigger LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
    RAISE EXCEPTION 'randurile jurnalului nu se schimba si nu se sterg' USING ERRCODE = 'TV012';
END $$)";

// Where the caller's chain of a register stands: its last row's number and hash (0 and the
// chain's start when the server has none). A register's rows are its first sender's.
const char* const Pozitie = R"(CREATE OR REPLACE FUNCTION public.talvenor_jurnal_pozitie(registru_ text)
RETURNS TABLE (nr bigint, hash text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    primul text;
BEGIN
    SELECT j.cine INTO primul FROM public.jurnal j WHERE j.registru = registru_ ORDER BY j.nr LIMIT 1;
    IF FOUND AND primul <> session_user THEN
        RAISE EXCEPTION 'jurnalul registrului % a fost trimis de alt utilizator',
            left(regexp_replace(registru_, '[^0-9a-f-]', '?', 'g'), 40)
            USING ERRCODE = 'TV009';
    END IF;
    RETURN QUERY SELECT j.nr::bigint, j.hash FROM public.jurnal j WHERE j.registru = registru_ ORDER BY j.nr DESC LIMIT 1;
    IF NOT FOUND THEN
        RETURN QUERY SELECT 0::bigint, repeat('0', 64);
    END IF;
END $$)";

// One row's fields as the program writes them; the reason of a refusal names the row.
const char* const FormaRandului = R"(CREATE OR REPLACE FUNCTION public.talvenor_verifica_rand_jurnal(r jsonb, eu text, limita text)
RETURNS void LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
    semnat boolean := r->>'actiune' IN ('finalizeaza', 'corecteaza');
    numit text := format('randul %s al jurnalului registrului %s', left(regexp_replace(r->>'nr', '[^0-9]', '?', 'g'), 12),
                         left(regexp_replace(r->>'registru', '[^0-9a-f-]', '?', 'g'), 40));
    uuid text := '^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$';
BEGIN
    IF coalesce(r->>'registru' !~ uuid OR r->>'evaluare' !~ uuid OR r->>'nr' !~ '^[1-9][0-9]{0,8}$'
                OR r->>'versiune' !~ '^(0|[1-9][0-9]{0,5})$'
                OR r->>'actiune' NOT IN ('incepe', 'completeaza', 'finalizeaza', 'corecteaza', 'sterge', 'trimite')
                OR NOT public.talvenor_text_bun(r->>'cine', 500, false)
                OR NOT public.talvenor_moment_bun(r->>'momentul', limita)
                OR NOT public.talvenor_text_bun(r->>'motiv', 2000, true)
                OR r->>'amprenta' !~ '^([0-9a-f]{64})?$' OR r->>'anterior' !~ '^[0-9a-f]{64}$'
                OR r->>'hash' !~ '^[0-9a-f]{64}$', true) THEN
        RAISE EXCEPTION '% nu este unul al programului (un camp lipseste, este prea lung sau are alta forma)', numit
            USING ERRCODE = 'TV010';
    END IF;
    IF r->>'cine' <> eu THEN
        RAISE EXCEPTION '% este al utilizatorului "%", nu al celui conectat (%)', numit, left(r->>'cine', 100), eu
            USING ERRCODE = 'TV010';
    END IF;
    IF semnat AND (r->>'semnificatie' IS DISTINCT FROM 'Evaluare efectuata de mine si verificata'
                   OR r->>'amprenta' = '' OR r->>'cheie' !~ '^[0-9a-f]{64}$' OR r->>'semnatura' !~ '^[0-9a-f]{128}$')
       OR NOT semnat AND (r->>'semnificatie' IS DISTINCT FROM '' OR r->>'cheie' IS DISTINCT FROM ''
                          OR r->>'semnatura' IS DISTINCT FROM '') THEN
        RAISE EXCEPTION '% nu are semnificatia, amprenta, cheia si semnatura actiunii "%"', numit, r->>'actiune'
            USING ERRCODE = 'TV010';
    END IF;
    IF r->>'actiune' = 'corecteaza' AND btrim(r->>'motiv') = '' THEN
        RAISE EXCEPTION '% corecteaza o evaluare fara motiv', numit USING ERRCODE = 'TV010';
    END IF;
END $$)";

// The row continues the chain the server holds, or is one of its rows already (sent again).
const char* const Lantul = R"(CREATE OR REPLACE FUNCTION public.talvenor_continua_jurnal(r jsonb, eu text)
RETURNS boolean LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
    registru_ text := r->>'registru';
    nr_ bigint := (r->>'nr')::bigint;
    ultim_nr bigint;
    ultim_hash text;
    primul text;
    acelasi text;
BEGIN
    PERFORM pg_advisory_xact_lock(7243053, hashtext(registru_));
    SELECT j.cine INTO primul FROM public.jurnal j WHERE j.registru = registru_ ORDER BY j.nr LIMIT 1;
    IF FOUND AND primul <> eu THEN
        RAISE EXCEPTION 'jurnalul registrului % a fost trimis de alt utilizator', registru_ USING ERRCODE = 'TV009';
    END IF;
    SELECT j.nr, j.hash INTO ultim_nr, ultim_hash FROM public.jurnal j WHERE j.registru = registru_
        ORDER BY j.nr DESC LIMIT 1;
    ultim_nr := coalesce(ultim_nr, 0);
    ultim_hash := coalesce(ultim_hash, repeat('0', 64));
    IF nr_ <= ultim_nr THEN
        SELECT j.hash INTO acelasi FROM public.jurnal j WHERE j.registru = registru_ AND j.nr = nr_;
        IF acelasi = r->>'hash' THEN
            RETURN false;
        END IF;
        RAISE EXCEPTION 'jurnalul registrului % nu continua: serverul are randul % cu alt hash; registrul a fost inlocuit cu o copie mai veche?',
            registru_, nr_ USING ERRCODE = 'TV009';
    END IF;
    IF nr_ > ultim_nr + 1 THEN
        RAISE EXCEPTION 'jurnalul registrului % nu continua: serverul are % randuri, iar randul trimis este %',
            registru_, ultim_nr, nr_ USING ERRCODE = 'TV009';
    END IF;
    IF r->>'anterior' <> ultim_hash THEN
        RAISE EXCEPTION 'jurnalul registrului % nu continua: randul % nu urmeaza randului % de pe server (alt hash); registrul a fost inlocuit cu o copie mai veche?',
            registru_, nr_, ultim_nr USING ERRCODE = 'TV009';
    END IF;
    RETURN true;
END $$)";

// A signed row: the version is the caller's, on the server, with the content fingerprint
// signed; the key is the caller's and was not revoked at the row's moment.
const char* const Semnat = R"(CREATE OR REPLACE FUNCTION public.talvenor_verifica_semnat_jurnal(r jsonb, eu text)
RETURNS void LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
DECLARE
    numit text := format('randul %s al jurnalului registrului %s', r->>'nr', r->>'registru');
    amprenta_ text;
    revocata_ text;
BEGIN
    SELECT w.amprenta INTO amprenta_ FROM public.versiuni w JOIN public.evaluari e ON e.id = w.evaluare
        WHERE w.evaluare = r->>'evaluare' AND w.versiune = (r->>'versiune')::int AND e.expeditor = eu;
    IF NOT FOUND THEN
        RAISE EXCEPTION '%: versiunea % a evaluarii % nu este in registrul echipei', numit, r->>'versiune', r->>'evaluare'
            USING ERRCODE = 'TV010';
    END IF;
    IF amprenta_ <> r->>'amprenta' THEN
        RAISE EXCEPTION '%: versiunea % a evaluarii % din registrul echipei are alt continut decat cel semnat',
            numit, r->>'versiune', r->>'evaluare' USING ERRCODE = 'TV010';
    END IF;
    SELECT c.revocata INTO revocata_ FROM public.chei_evaluatori c WHERE c.amprenta = r->>'cheie' AND c.login = eu;
    IF NOT FOUND THEN
        RAISE EXCEPTION '%: cheia % nu este inregistrata pentru %; administratorul o adauga cu "grila registru cheie adauga"',
            numit, r->>'cheie', eu USING ERRCODE = 'TV010';
    END IF;
    IF revocata_ IS NOT NULL AND left(r->>'momentul', 23) >= left(revocata_, 23) THEN
        RAISE EXCEPTION '%: cheia % a fost revocata de la %, inaintea semnaturii (%)', numit, r->>'cheie', revocata_,
            r->>'momentul' USING ERRCODE = 'TV010';
    END IF;
END $$)";

// The evaluators' one way to add journal rows: in order, until the first one refused (the ones
// before it stay). What became of them: how many were taken and, for the refused one, its
// SQLSTATE and reason.
const char* const Primeste = R"(CREATE OR REPLACE FUNCTION public.talvenor_primeste_jurnal(randuri jsonb)
RETURNS TABLE (primite int, cod text, mesaj text)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    eu text := session_user;
    acum text := )" TALVENOR_ACUM R"(;
    limita text := to_char((clock_timestamp() + interval '1 day') AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"');
    r jsonb;
BEGIN
    IF jsonb_typeof(randuri) IS DISTINCT FROM 'array' OR jsonb_array_length(randuri) > 1000
       OR octet_length(randuri::text) > 4194304 THEN
        RAISE EXCEPTION 'lot de randuri ale jurnalului prea mare sau deteriorat' USING ERRCODE = 'TV008';
    END IF;
    primite := 0;
    FOR r IN SELECT * FROM jsonb_array_elements(randuri) LOOP
        BEGIN
            IF jsonb_typeof(r) IS DISTINCT FROM 'object' THEN
                RAISE EXCEPTION 'un rand al jurnalului nu este un obiect' USING ERRCODE = 'TV010';
            END IF;
            PERFORM public.talvenor_verifica_rand_jurnal(r, eu, limita);
            IF public.talvenor_continua_jurnal(r, eu) THEN
                IF r->>'hash' <> public.talvenor_hash_jurnal(r->>'registru', (r->>'nr')::bigint, r->>'evaluare',
                        (r->>'versiune')::bigint, r->>'actiune', r->>'cine', r->>'momentul', r->>'motiv',
                        r->>'semnificatie', r->>'amprenta', r->>'cheie', r->>'anterior') THEN
                    RAISE EXCEPTION 'randul % al jurnalului registrului % nu are hash-ul campurilor lui', r->>'nr',
                        r->>'registru' USING ERRCODE = 'TV010';
                END IF;
                IF r->>'actiune' IN ('finalizeaza', 'corecteaza') THEN
                    PERFORM public.talvenor_verifica_semnat_jurnal(r, eu);
                END IF;
                INSERT INTO public.jurnal (registru, nr, evaluare, versiune, actiune, cine, momentul, motiv,
                                           semnificatie, amprenta, cheie, anterior, hash, semnatura, primit)
                    VALUES (r->>'registru', (r->>'nr')::bigint, r->>'evaluare', (r->>'versiune')::bigint,
                            r->>'actiune', r->>'cine', r->>'momentul', r->>'motiv', r->>'semnificatie',
                            r->>'amprenta', r->>'cheie', r->>'anterior', r->>'hash', r->>'semnatura', acum);
            END IF;
            primite := primite + 1;
        EXCEPTION WHEN others THEN
            GET STACKED DIAGNOSTICS cod = RETURNED_SQLSTATE, mesaj = MESSAGE_TEXT;
            IF left(cod, 2) IN ('53', '54', '57', '58', 'XX') THEN
                RAISE;
            END IF;
            RETURN NEXT;
            RETURN;
        END;
    END LOOP;
    cod := NULL;
    mesaj := NULL;
    RETURN NEXT;
END $$)";

// Journal statements. A register's chain belongs to the login of its lowest-numbered row;
// talvenor_jurnal_pozitie reports 0 and 64 zeros for an empty register, the same start
// talvenor_continua_jurnal assumes, so a first row must be number 1 with anterior set to 64 zeros.
// With rows 1 to 3 on the server, a resent row 2 with the stored hash is skipped; row 2 with
// another hash, row 5, or a row 4 whose anterior is not row 3's hash raise TV009; a matching row 4
// goes on to the hash check. The advisory lock per register makes concurrent batches for it take
// turns.
const char* const Jurnal[] = {
    "ALTER TABLE public.jurnal ADD COLUMN IF NOT EXISTS primit text",
    FunctiaHash,
    JurnalNeschimbat,
    "DROP TRIGGER IF EXISTS jurnal_neschimbat ON public.jurnal",
    "CREATE TRIGGER jurnal_neschimbat BEFORE UPDATE OR DELETE ON public.jurnal"
    " FOR EACH ROW EXECUTE FUNCTION public.talvenor_jurnal_neschimbat()",
    "DROP TRIGGER IF EXISTS jurnal_neschimbat_golire ON public.jurnal",
    "CREATE TRIGGER jurnal_neschimbat_golire BEFORE TRUNCATE ON public.jurnal"
    " FOR EACH STATEMENT EXECUTE FUNCTION public.talvenor_jurnal_neschimbat()",
    "REVOKE ALL ON public.jurnal FROM PUBLIC, talvenor_evaluator, talvenor_coordonator",
    "GRANT SELECT ON public.jurnal TO talvenor_coordonator",
    Pozitie,
    FormaRandului,
    Lantul,
    Semnat,
    Primeste,
    "REVOKE ALL ON FUNCTION public.talvenor_jurnal_neschimbat(), public.talvenor_jurnal_pozitie(text),"
    " public.talvenor_verifica_rand_jurnal(jsonb, text, text), public.talvenor_continua_jurnal(jsonb, text),"
    " public.talvenor_verifica_semnat_jurnal(jsonb, text), public.talvenor_primeste_jurnal(jsonb) FROM PUBLIC",
    "GRANT EXECUTE ON FUNCTION public.talvenor_jurnal_pozitie(text), public.talvenor_primeste_jurnal(jsonb)"
    " TO talvenor_evaluator",
};

#undef TALVENOR_ACUM

}  // namespace

// Applies the key statements, then the journal statements only when public.jurnal exists, each
// through SqlRegistru::ExecutaDirect on db. The statements grant to talvenor_evaluator and
// talvenor_coordonator and create a view in the schema talvenor_citire, so those roles and that
// schema must already be on the server. These statements give an evaluator no right on either
// table: he reads his own keys through talvenor_citire.chei_evaluatori and adds journal rows by
// executing talvenor_primeste_jurnal, while a coordinator may SELECT both tables. The checking
// helpers, whose execute right is revoked from PUBLIC, run inside the SECURITY DEFINER functions
// with those functions' owner's rights.
void Aplica(const QSqlDatabase& db) {
    // Key statements come first, in this order: the table, the trigger function, then its
    // triggers, each dropped before being created again so a rerun leaves one of each. The row
    // trigger lets an UPDATE through only when revocata goes from NULL to a value and no other
    // column changes; DELETE, TRUNCATE and every other UPDATE raise TV012. Revocation stores the
    // moment's first 23 characters plus 'Z', and talvenor_verifica_semnat_jurnal refuses a row
    // signed with that key whose moment's first 23 characters, compared as text, are not before
    // it, so a row from the exact revocation millisecond is refused.
    for (const char* instructiune : Chei) SqlRegistru::ExecutaDirect(db, instructiune);
    // to_regclass gives NULL rather than an error for a missing table, so the query reads false
    // instead of raising an error.
    QSqlQuery q = SqlRegistru::Executa(db, "SELECT to_regclass('public.jurnal') IS NOT NULL");
    // Without a journal table Aplica stops with only the keys installed; a later run, after
    // public.jurnal has been created, repeats the key statements, which are written to be rerun,
    // and installs the journal part.
    if (!q.next() || !q.value(0).toBool()) return;
    // talvenor_primeste_jurnal refuses with TV008 a batch that is not a JSON array, holds over
    // 1000 rows or exceeds 4194304 bytes as text. Each row runs in its own subtransaction: a
    // refused row is rolled back and reported with its SQLSTATE and message while earlier rows
    // stay, but errors of classes 53, 54, 57, 58 and XX abort the whole call. Example: with rows 1
    // and 2 on the server, a batch of rows 1 to 5, otherwise valid, whose row 4 has a hash not
    // matching its fields counts rows 1 and 2, inserts row 3, and returns primite 3 with TV010;
    // row 5 is never examined.
    for (const char* instructiune : Jurnal) SqlRegistru::ExecutaDirect(db, instructiune);
}

}  // namespace SchemaJurnalEchipa
