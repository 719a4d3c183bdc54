/*
 * Builds the statements an administrator's connection runs to secure the team register once its
 * tables exist: the roles, two checking functions, the single receiving function, a fill-in of old
 * fingerprints, the grants and the row-level policies. Securitate returns them in the order they
 * must run: the roles before the grants that name them, and each function before the statement
 * that uses or grants it. The receiving function's text is joined from fixed SQL pieces and the
 * program's column lists, so its insert, its fingerprint and the JSON that RegistruEchipa sends
 * all use the same column names. Inside that function, sends of one assessment are serialised by a
 * transaction advisory lock keyed by a hash of its id.
 */
#include "registru/SchemaEchipa.h"

#include <string>

#include "registru/ColoaneVersiune.h"

namespace SchemaEchipa {

namespace {

const char* const Roluri = R"(DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'talvenor_evaluator') THEN
        CREATE ROLE talvenor_evaluator NOLOGIN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = 'talvenor_coordonator') THEN
        CREATE ROLE talvenor_coordonator NOLOGIN;
    END IF;
    EXECUTE format('GRANT CONNECT ON DATABASE %I TO talvenor_evaluator, talvenor_coordonator',
                   current_database());
END $$)";

// A version's content, as the fingerprint a version sent again is compared by: the person
// record, the answers and the results, with a separator no field may hold.
const char* const FunctiaAmprenta = R"(CREATE OR REPLACE FUNCTION public.talvenor_amprenta(VARIADIC parti text[])
RETURNS text LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
    SELECT encode(sha256(convert_to(array_to_string(parti, E'\x1f', ''), 'UTF8')), 'hex')
$$)";

// The results of a version as the answers give them on the grid: every answer must be one of
// its question's variants (0 also where a question has none); a completed section's points,
// maximum and percentage are computed, never taken from the sender.
const char* const FunctiaRezultate = R"(CREATE OR REPLACE FUNCTION public.talvenor_rezultate(
    grila jsonb, raspunsuri text, rezultate text)
RETURNS text LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
    sectiuni jsonb := grila->'sectiuni';
    coduri text[] := CASE WHEN raspunsuri = '' THEN '{}'::text[] ELSE string_to_array(raspunsuri, '/') END;
    intrari text[] := CASE WHEN rezultate = '' THEN '{}'::text[] ELSE string_to_array(rezultate, ';') END;
    intrebari jsonb;
    variante jsonb;
    campuri text[];
    cod text;
    ales int;
    puncte int;
    maxim int;
    iesire text[] := '{}';
BEGIN
    IF coalesce(cardinality(coduri), 0) > jsonb_array_length(sectiuni)
       OR coalesce(cardinality(intrari), 0) > jsonb_array_length(sectiuni) THEN
        RAISE EXCEPTION 'mai multe sectiuni decat grila' USING ERRCODE = 'TV005';
    END IF;
    FOR j IN 1 .. coalesce(cardinality(coduri), 0) LOOP
        intrebari := sectiuni->(j - 1)->'intrebari';
        cod := coduri[j];
        IF cod !~ '^[0-9]*$' OR length(cod) > jsonb_array_length(intrebari) THEN
            RAISE EXCEPTION 'raspunsuri in afara grilei' USING ERRCODE = 'TV005';
        END IF;
        FOR i IN 1 .. length(cod) LOOP
            ales := ascii(substr(cod, i, 1)) - 48;
            IF ales >= greatest(jsonb_array_length(intrebari->(i - 1)->'variante'), 1) THEN
                RAISE EXCEPTION 'raspuns in afara grilei' USING ERRCODE = 'TV005';
            END IF;
        END LOOP;
    END LOOP;
    FOR j IN 1 .. coalesce(cardinality(intrari), 0) LOOP
        campuri := string_to_array(intrari[j], ',');
        IF cardinality(campuri) <> 5 OR campuri[4] NOT IN ('0', '1') THEN
            RAISE EXCEPTION 'rezultate deteriorate' USING ERRCODE = 'TV005';
        END IF;
        IF campuri[4] = '1' THEN
            intrebari := sectiuni->(j - 1)->'intrebari';
            cod := coalesce(coduri[j], '');
            puncte := 0;
            maxim := 0;
            FOR i IN 1 .. jsonb_array_length(intrebari) LOOP
                variante := intrebari->(i - 1)->'variante';
                ales := CASE WHEN i <= length(cod) THEN ascii(substr(cod, i, 1)) - 48 ELSE 0 END;
                puncte := puncte + coalesce((variante->ales->>'puncte')::int, 0);
                maxim := maxim + coalesce((SELECT max((x->>'puncte')::int) FROM jsonb_array_elements(variante) x), 0);
            END LOOP;
            campuri[1] := puncte::text;
            campuri[2] := maxim::text;
            campuri[3] := CASE WHEN maxim = 0 THEN '0' ELSE (((puncte * 100)::float8 / maxim)::float4)::text END;
        END IF;
        iesire := iesire || array_to_string(campuri, ',');
    END LOOP;
    RETURN array_to_string(iesire, ';');
END $$)";

// The evaluators' one way to write. It runs with its owner's rights; who sent a package is the
// login of the connection (session_user: a SET ROLE does not change it). Its text is joined
// around the version's columns (FunctiaPrimeste below): the fingerprint's fields, the row's
// columns and their values from the package.
const char* const PrimesteInceput = R"(CREATE OR REPLACE FUNCTION public.talvenor_primeste(pachet jsonb)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    eu text := session_user;
    id_ text := pachet->>'id';
    acum text := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"');
    proprietar text;
    grila_ text;
    structura jsonb;
    v jsonb;
    d jsonb;
    rezultate_ text;
    amprenta_ text;
    existenta text;
    ultima int;
BEGIN
    IF id_ IS NULL OR id_ !~ '^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$' THEN
        RAISE EXCEPTION 'evaluare fara un id valid' USING ERRCODE = 'TV005';
    END IF;
    PERFORM pg_advisory_xact_lock(7243052, hashtext(id_));
    SELECT e.expeditor, e.grila INTO proprietar, grila_ FROM public.evaluari e WHERE e.id = id_;
    IF proprietar IS NOT NULL AND proprietar <> eu THEN
        RAISE EXCEPTION 'evaluarea % a fost trimisa de alt utilizator', id_ USING ERRCODE = 'TV006';
    END IF;
    IF coalesce((pachet->>'stearsa')::boolean, false) THEN
        IF proprietar IS NOT NULL THEN
            INSERT INTO public.stergeri (evaluare, stearsa, expeditor)
                VALUES (id_, coalesce(pachet->>'stearsa_la', acum), eu) ON CONFLICT DO NOTHING;
            UPDATE public.versiuni SET curenta = 0 WHERE evaluare = id_ AND curenta <> 0;
        END IF;
        RETURN;
    END IF;
    IF jsonb_array_length(coalesce(pachet->'versiuni', '[]'::jsonb)) > 0 THEN
        IF pachet->>'instantaneu' IS NOT NULL THEN
            IF pachet->>'grila' IS DISTINCT FROM
               encode(sha256(convert_to(pachet->>'instantaneu', 'UTF8')), 'hex') THEN
                RAISE EXCEPTION 'grila nu corespunde amprentei ei' USING ERRCODE = 'TV002';
            END IF;
            INSERT INTO public.grile (amprenta, instantaneu, inregistrata)
                VALUES (pachet->>'grila', pachet->>'instantaneu', acum) ON CONFLICT DO NOTHING;
        END IF;
        IF proprietar IS NULL THEN
            grila_ := pachet->>'grila';
            INSERT INTO public.evaluari (id, grila, versiune_curenta, creata, expeditor)
                SELECT id_, grila_, 0, coalesce(pachet->>'creata', acum), eu
                WHERE EXISTS (SELECT 1 FROM public.grile g WHERE g.amprenta = grila_);
        END IF;
        SELECT g.instantaneu::jsonb INTO structura FROM public.grile g WHERE g.amprenta = grila_;
        IF structura IS NULL THEN
            RAISE EXCEPTION 'grila evaluarii nu este in registru' USING ERRCODE = 'TV003';
        END IF;
        FOR v IN SELECT * FROM jsonb_array_elements(pachet->'versiuni') LOOP
            rezultate_ := public.talvenor_rezultate(structura, v->>'raspunsuri', v->>'rezultate');
            amprenta_ := public.talvenor_amprenta()";
// Closes the fingerprint call after the person fields, using the answers and the results the
// server recomputed rather than those the sender wrote; search keys are not among its fields. A
// version number already stored is skipped when its fingerprint is equal, so resending adds
// nothing, and is refused with TV001 when it differs; NumarVersiune reads N back from the
// 'versiunea N difera' message.
const char* const PrimesteAmprenta = R"(, v->>'raspunsuri', rezultate_);
            SELECT w.amprenta INTO existenta FROM public.versiuni w
                WHERE w.evaluare = id_ AND w.versiune = (v->>'numar')::int;
            IF FOUND THEN
                IF existenta <> amprenta_ THEN
                    RAISE EXCEPTION 'versiunea % difera', v->>'numar' USING ERRCODE = 'TV001', DETAIL = v->>'numar';
                END IF;
                CONTINUE;
            END IF;
            INSERT INTO public.versiuni ()";
// Ends the column list that Lista(Parte::Toate) fills and opens VALUES: id, version number,
// curenta 0 (set after the loop), a fixed stare, the two times, then the person and key fields.
// These values and those in PrimesteValori must line up, position by position, with the columns
// Lista(Parte::Toate) names, followed by amprenta and expeditor.
const char* const PrimesteColoane = R"(, amprenta, expeditor)
            VALUES (id_, (v->>'numar')::int, 0, 1, v->>'inceputa', v->>'modificata', )";
// After the loop the highest stored version becomes current; only rows whose value changes are
// updated. With versions 1, 2 and 3 stored, ultima is 3: version 3 gets curenta 1, the others get
// 0, and versiune_curenta becomes 3. If a deletion is recorded, ultima is -1, so no version is
// current and versiune_curenta is greatest(-1, 0) = 0. A document is refused with TV004 unless its
// version is stored, and is skipped if one with the same version, tip and momentul exists.
const char* const PrimesteValori = R"(,
                v->>'raspunsuri', rezultate_, amprenta_, eu);
        END LOOP;
        SELECT max(w.versiune) INTO ultima FROM public.versiuni w WHERE w.evaluare = id_;
        IF EXISTS (SELECT 1 FROM public.stergeri s WHERE s.evaluare = id_) THEN
            ultima := -1;
        END IF;
        UPDATE public.evaluari SET versiune_curenta = greatest(ultima, 0)
            WHERE id = id_ AND versiune_curenta <> greatest(ultima, 0);
        UPDATE public.versiuni SET curenta = CASE WHEN versiune = ultima THEN 1 ELSE 0 END
            WHERE evaluare = id_ AND curenta <> CASE WHEN versiune = ultima THEN 1 ELSE 0 END;
    END IF;
    FOR d IN SELECT * FROM jsonb_array_elements(coalesce(pachet->'documente', '[]'::jsonb)) LOOP
        IF NOT EXISTS (SELECT 1 FROM public.versiuni w
                       WHERE w.evaluare = id_ AND w.versiune = (d->>'versiune')::int) THEN
            RAISE EXCEPTION 'documentul unei versiuni care nu este in registru' USING ERRCODE = 'TV004';
        END IF;
        INSERT INTO public.documente (evaluare, versiune, tip, cale, imprimanta, momentul, amprenta, expeditor)
            SELECT id_, (d->>'versiune')::int, (d->>'tip')::int, d->>'cale', d->>'imprimanta', d->>'momentul',
                   d->>'amprenta', eu
            WHERE NOT EXISTS (SELECT 1 FROM public.documente x WHERE x.evaluare = id_
                              AND x.versiune = (d->>'versiune')::int AND x.tip = (d->>'tip')::int
                              AND x.momentul = d->>'momentul');
    END LOOP;
END $$)";

using ColoaneVersiune::Lista;
using ColoaneVersiune::Parte;

// Built once on first use and kept in static storage, so the pointer that Securitate takes with
// c_str() stays valid for the rest of the program.
const std::string& FunctiaPrimeste() {
    // The order is: start, person columns read from the version's JSON (the fingerprint's fields),
    // the fingerprint's end and lookup, every column name for the insert, the fixed values, the
    // person and key fields from the JSON, and the end. The prefix v->>' and the suffix ' turn
    // each column name into a read of the package field with the same name.
    static const std::string text = PrimesteInceput + Lista(Parte::Persoana, "v->>'", "'") + PrimesteAmprenta +
                                    Lista(Parte::Toate) + PrimesteColoane + Lista(Parte::PersoanaSiChei, "v->>'", "'") +
                                    PrimesteValori;
    return text;
}

// Versions received before their content was fingerprinted: fingerprinted now, as they are.
// The text is put together from the program's own column names (ColoaneVersiune); it holds no
// value from outside, so nothing is bound.
const std::string& AmpreneVechi() {
    // Only rows whose fingerprint is still the empty default are touched, so a second run changes
    // nothing. Stored answers and results are hashed as they are, in the receiving function's
    // argument order, so a later send of such a version compares equal only if the server's
    // recomputed results give the same text.
    static const std::string text = "UPDATE public.versiuni SET amprenta = public.talvenor_amprenta(" +
                                    Lista(Parte::Persoana) + ", raspunsuri, rezultate) WHERE amprenta = ''";
    return text;
}

}  // namespace

// The statements run in this order inside the single transaction opened by
// RegistruEchipa::Deschide. Write rights on the tables are taken from everyone and only reading is
// given back, so an evaluator writes only through talvenor_primeste; trimiteri gets no read right.
// PostgreSQL grants EXECUTE on a new function to PUBLIC, so that right is revoked before the
// function is granted to evaluators alone.
const std::vector<const char*>& Securitate() {
    // talvenor_rezultate reads answers as '/'-separated sections with one digit per question, each
    // digit being the chosen variant's index, and results as ';'-separated sections of five comma
    // fields whose fourth is 0 or 1. For a completed section answered 12 over two questions whose
    // variants score 0, 2 and 5, the points are 2 + 5 = 7, the maximum is 5 + 5 = 10 and the
    // percentage is 70.
    static const std::vector<const char*> instructiuni{
        Roluri,
        // Nobody but the administrator creates objects the function or the program could
        // take for their own.
        "REVOKE CREATE ON SCHEMA public FROM PUBLIC",
        "GRANT USAGE ON SCHEMA public TO talvenor_evaluator, talvenor_coordonator",
        "REVOKE ALL ON public.schema_registru, public.grile, public.evaluari, public.versiuni, public.documente,"
        " public.trimiteri, public.stergeri FROM PUBLIC, talvenor_evaluator, talvenor_coordonator",
        "GRANT SELECT ON public.schema_registru, public.grile, public.evaluari, public.versiuni, public.documente,"
        " public.stergeri TO talvenor_evaluator, talvenor_coordonator",
        FunctiaAmprenta,
        FunctiaRezultate,
        FunctiaPrimeste().c_str(),
        "REVOKE ALL ON FUNCTION public.talvenor_primeste(jsonb) FROM PUBLIC",
        "GRANT EXECUTE ON FUNCTION public.talvenor_primeste(jsonb) TO talvenor_evaluator",
        AmpreneVechi().c_str(),
        // Which rows each role reads. The owner (the administrator, and the function running
        // with his rights) is not bound by them.
        "ALTER TABLE public.evaluari ENABLE ROW LEVEL SECURITY",
        "ALTER TABLE public.versiuni ENABLE ROW LEVEL SECURITY",
        "ALTER TABLE public.documente ENABLE ROW LEVEL SECURITY",
        "ALTER TABLE public.stergeri ENABLE ROW LEVEL SECURITY",
        "DROP POLICY IF EXISTS evaluator_ale_lui ON public.evaluari",
        "DROP POLICY IF EXISTS evaluator_ale_lui ON public.versiuni",
        "DROP POLICY IF EXISTS evaluator_ale_lui ON public.documente",
        "DROP POLICY IF EXISTS evaluator_ale_lui ON public.stergeri",
        "DROP POLICY IF EXISTS coordonator_toate ON public.evaluari",
        "DROP POLICY IF EXISTS coordonator_toate ON public.versiuni",
        "DROP POLICY IF EXISTS coordonator_toate ON public.documente",
        "DROP POLICY IF EXISTS coordonator_toate ON public.stergeri",
        "CREATE POLICY evaluator_ale_lui ON public.evaluari FOR SELECT TO talvenor_evaluator"
        " USING (expeditor = session_user)",
        "CREATE POLICY evaluator_ale_lui ON public.versiuni FOR SELECT TO talvenor_evaluator"
        " USING (expeditor = session_user)",
        "CREATE POLICY evaluator_ale_lui ON public.documente FOR SELECT TO talvenor_evaluator"
        " USING (expeditor = session_user)",
        "CREATE POLICY evaluator_ale_lui ON public.stergeri FOR SELECT TO talvenor_evaluator"
        " USING (expeditor = session_user)",
        "CREATE POLICY coordonator_toate ON public.evaluari FOR SELECT TO talvenor_coordonator USING (true)",
        "CREATE POLICY coordonator_toate ON public.versiuni FOR SELECT TO talvenor_coordonator USING (true)",
        "CREATE POLICY coordonator_toate ON public.documente FOR SELECT TO talvenor_coordonator USING (true)",
        "CREATE POLICY coordonator_toate ON public.stergeri FOR SELECT TO talvenor_coordonator USING (true)",
        "CREATE INDEX IF NOT EXISTS versiuni_expeditor ON public.versiuni (expeditor, curenta)",
    };
    // Policies are dropped before they are created, so a second run replaces them; an evaluator
    // sees only rows whose expeditor is its session_user, and a coordinator sees every row.
    return instructiuni;
}

}  // namespace SchemaEchipa
