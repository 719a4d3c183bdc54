#include "registru/echipa/SchemaEchipa.h"

#include <string>

#include "registru/ColoaneVersiune.h"
#include "registru/SqlRegistru.h"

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
// record, the answers and the results, with a separator no field may hold. Its names are
// qualified instead of a search path set on the function, so that the planner puts its body
// into the caller's expression (a function with settings of its own is called apart each
// time, at several times the cost).
const char* const FunctiaAmprenta = R"(CREATE OR REPLACE FUNCTION public.talvenor_amprenta(VARIADIC parti text[])
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT pg_catalog.encode(pg_catalog.sha256(pg_catalog.convert_to(
        pg_catalog.array_to_string(parti, E'\x1f', ''), 'UTF8')), 'hex')
$$)";

// Text a sender gives: at most `maxim` characters, no control character but tab (line breaks
// too where the field has several lines) and no character that reorders what is shown (the
// bidirectional marks, embeddings, overrides and isolates), so that nothing stored can change
// how a file, a terminal or a printed page shows it.
const char* const FunctiaTextBun = R"(CREATE OR REPLACE FUNCTION public.talvenor_text_bun(t text, maxim int, randuri boolean)
RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT t IS NOT NULL AND length(t) <= maxim AND t !~ CASE WHEN randuri
        THEN '[\x01-\x08\x0b\x0c\x0e-\x1f\x7f-\x9f\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]'
        ELSE '[\x01-\x08\x0a-\x1f\x7f-\x9f\u061c\u200e\u200f\u202a-\u202e\u2066-\u2069]' END
$$)";

// A moment as the program writes it (UTC, milliseconds; "Z" or "+00:00" after them), not
// later than limita.
const char* const FunctiaMoment = R"(CREATE OR REPLACE FUNCTION public.talvenor_moment_bun(t text, limita text)
RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT t IS NOT NULL AND t ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3}(Z|\+00:00)$' AND t <= limita
$$)";

// A name as search compares it: letters without their diacritics, in lower case, runs of white
// space made one space and none at the ends (the program folds the words typed the same way).
const char* const FunctiaPliaza = R"(CREATE OR REPLACE FUNCTION public.talvenor_pliaza(t text)
RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT lower(btrim(regexp_replace(regexp_replace(normalize(t, NFKD),
        '[\u0300-\u036f\u1ab0-\u1aff\u1dc0-\u1dff\u20d0-\u20ff\ufe20-\ufe2f]', '', 'g'), '[[:space:]]+', ' ', 'g')))
$$)";

// The columns the server derives from a grid when it is registered: the points of each
// variant (section, question, variant; 0 where there is none), the number of questions and of
// variants, each section's maximum and letter (as the results text writes it).
const char* const ColoaneGrila[] = {
    "ALTER TABLE public.grile ADD COLUMN IF NOT EXISTS puncte int[]",
    "ALTER TABLE public.grile ADD COLUMN IF NOT EXISTS variante int[]",
    "ALTER TABLE public.grile ADD COLUMN IF NOT EXISTS intrebari int[]",
    "ALTER TABLE public.grile ADD COLUMN IF NOT EXISTS maxime int[]",
    "ALTER TABLE public.grile ADD COLUMN IF NOT EXISTS litere text[]",
};

// A grid is registered only when it reads as the program reads one: at most 11 sections, 21
// questions a section and 8 variants a question; every title a text of its own; points whole
// numbers from 0 that keep a section's percentage within the program's arithmetic; sizes
// bounded; and its fingerprint the SHA-256 of its snapshot.
const char* const FunctiaGrila = R"(CREATE OR REPLACE FUNCTION public.talvenor_verifica_grila()
RETURNS trigger LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
    g jsonb;
    s jsonb;
    q jsonb;
    v jsonb;
    nj int;
    ni int;
    nv int;
    p numeric;
    maxq int;
    maxs int;
    litera text;
    puncte_ int[];
    variante_ int[];
    intrebari_ int[] := '{}';
    maxime_ int[] := '{}';
    litere_ text[] := '{}';
BEGIN
    IF octet_length(NEW.instantaneu) > 262144 THEN
        RAISE EXCEPTION 'grila % este prea mare', NEW.amprenta USING ERRCODE = 'TV007';
    END IF;
    IF NEW.amprenta IS DISTINCT FROM encode(sha256(convert_to(NEW.instantaneu, 'UTF8')), 'hex') THEN
        RAISE EXCEPTION 'grila nu corespunde amprentei ei' USING ERRCODE = 'TV002';
    END IF;
    BEGIN
        g := NEW.instantaneu::jsonb;
    EXCEPTION WHEN others THEN
        RAISE EXCEPTION 'grila % nu este un text JSON', NEW.amprenta USING ERRCODE = 'TV007';
    END;
    IF jsonb_typeof(g) IS DISTINCT FROM 'object' OR jsonb_typeof(g->'sectiuni') IS DISTINCT FROM 'array'
       OR jsonb_array_length(g->'sectiuni') > 11 THEN
        RAISE EXCEPTION 'grila % nu are o lista de cel mult 11 sectiuni', NEW.amprenta USING ERRCODE = 'TV007';
    END IF;
    nj := jsonb_array_length(g->'sectiuni');
    puncte_ := CASE WHEN nj = 0 THEN '{}' ELSE array_fill(0, ARRAY[nj, 21, 8]) END;
    variante_ := CASE WHEN nj = 0 THEN '{}' ELSE array_fill(0, ARRAY[nj, 21]) END;
    FOR j IN 1 .. nj LOOP
        s := g->'sectiuni'->(j - 1);
        IF jsonb_typeof(s) IS DISTINCT FROM 'object' OR jsonb_typeof(s->'titlu') IS DISTINCT FROM 'string'
           OR s->>'titlu' = '' OR NOT public.talvenor_text_bun(s->>'titlu', 500, false)
           OR jsonb_typeof(s->'intrebari') IS DISTINCT FROM 'array' OR jsonb_array_length(s->'intrebari') > 21 THEN
            RAISE EXCEPTION 'sectiunea % a grilei % nu se poate citi', j, NEW.amprenta USING ERRCODE = 'TV007';
        END IF;
        ni := jsonb_array_length(s->'intrebari');
        maxs := 0;
        FOR i IN 1 .. ni LOOP
            q := s->'intrebari'->(i - 1);
            IF jsonb_typeof(q) IS DISTINCT FROM 'object' OR jsonb_typeof(q->'text') IS DISTINCT FROM 'string'
               OR NOT public.talvenor_text_bun(q->>'text', 4000, true)
               OR jsonb_typeof(q->'variante') IS DISTINCT FROM 'array' OR jsonb_array_length(q->'variante') > 8 THEN
                RAISE EXCEPTION 'intrebarea % din sectiunea % a grilei % nu se poate citi', i, j, NEW.amprenta
                    USING ERRCODE = 'TV007';
            END IF;
            nv := jsonb_array_length(q->'variante');
            variante_[j][i] := nv;
            maxq := 0;
            FOR k IN 1 .. nv LOOP
                v := q->'variante'->(k - 1);
                IF jsonb_typeof(v) IS DISTINCT FROM 'object' OR jsonb_typeof(v->'text') IS DISTINCT FROM 'string'
                   OR NOT public.talvenor_text_bun(v->>'text', 4000, true)
                   OR jsonb_typeof(v->'puncte') IS DISTINCT FROM 'number' THEN
                    RAISE EXCEPTION 'o varianta din sectiunea % a grilei % nu se poate citi', j, NEW.amprenta
                        USING ERRCODE = 'TV007';
                END IF;
                p := (v->>'puncte')::numeric;
                IF p <> trunc(p) OR p < 0 OR p > 327 THEN
                    RAISE EXCEPTION 'punctaj in afara domeniului in sectiunea % a grilei %', j, NEW.amprenta
                        USING ERRCODE = 'TV007';
                END IF;
                puncte_[j][i][k] := p::int;
                maxq := greatest(maxq, p::int);
            END LOOP;
            maxs := maxs + maxq;
        END LOOP;
        -- The program keeps a section's points times 100 in 16 bits.
        IF maxs > 327 THEN
            RAISE EXCEPTION 'punctajul maxim al sectiunii % a grilei % este prea mare', j, NEW.amprenta
                USING ERRCODE = 'TV007';
        END IF;
        litera := replace(replace(replace(substr(s->>'titlu', 1, 1), '%', '%25'), ',', '%2C'), ';', '%3B');
        intrebari_ := intrebari_ || ni;
        maxime_ := maxime_ || maxs;
        litere_ := litere_ || litera;
    END LOOP;
    NEW.puncte := puncte_;
    NEW.variante := variante_;
    NEW.intrebari := intrebari_;
    NEW.maxime := maxime_;
    NEW.litere := litere_;
    RETURN NEW;
END $$)";

// The administrator's one way to register a grid (and to register again one received before
// grids were checked): the trigger above checks it and derives its columns.
const char* const FunctiaAdaugaGrila = R"(CREATE OR REPLACE FUNCTION public.talvenor_adauga_grila(amprenta_ text, instantaneu_ text)
RETURNS boolean LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
    noua boolean;
BEGIN
    INSERT INTO public.grile AS g (amprenta, instantaneu, inregistrata)
        VALUES (amprenta_, instantaneu_,
                to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"'))
        ON CONFLICT (amprenta) DO UPDATE SET instantaneu = EXCLUDED.instantaneu WHERE g.puncte IS NULL
        RETURNING (xmax = 0) INTO noua;
    RETURN coalesce(noua, false);
END $$)";

// Grids received before they were checked: registered now when they read, left unregistered
// (and their assessments unreadable by the team) when they do not.
const char* const GrileVechi = R"(DO $$
DECLARE
    a text;
BEGIN
    FOR a IN SELECT amprenta FROM public.grile WHERE puncte IS NULL LOOP
        BEGIN
            UPDATE public.grile SET instantaneu = instantaneu WHERE amprenta = a;
        EXCEPTION WHEN others THEN
            RAISE WARNING 'grila % nu se poate citi: %', a, SQLERRM;
        END;
    END LOOP;
END $$)";

// The results of a version as the answers give them on its registered grid: every answer must
// be one of its question's variants (0 also where a question has none); every section's
// points, maximum, percentage and letter are the server's, from the answers (a section not
// completed has none); only whether a section is completed comes from the sender.
const char* const FunctiaRezultate = R"(CREATE OR REPLACE FUNCTION public.talvenor_rezultate(
    puncte int[], variante int[], intrebari int[], maxime int[], litere text[], raspunsuri text, rezultate text)
RETURNS text LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
    n int := cardinality(maxime);
    coduri text[];
    intrari text[];
    cod text;
    p int;
    sectiuni int[] := '{}';
    iesire text[] := '{}';
BEGIN
    IF raspunsuri IS NULL OR rezultate IS NULL OR length(raspunsuri) > 1000 OR length(rezultate) > 2000 THEN
        RAISE EXCEPTION 'raspunsuri sau rezultate lipsa' USING ERRCODE = 'TV005';
    END IF;
    coduri := CASE WHEN raspunsuri = '' THEN '{}'::text[] ELSE string_to_array(raspunsuri, '/') END;
    intrari := CASE WHEN rezultate = '' THEN '{}'::text[] ELSE string_to_array(rezultate, ';') END;
    IF cardinality(coduri) > n OR cardinality(intrari) > n THEN
        RAISE EXCEPTION 'mai multe sectiuni decat grila' USING ERRCODE = 'TV005';
    END IF;
    -- Each section's answers checked and scored in one pass, one statement a question (each
    -- statement of the loop costs about as much as the work it does): an answer outside its
    -- question's variants makes the sum NULL. A section without answers scores its questions'
    -- first variants, and so does a question left without one.
    FOR j IN 1 .. n LOOP
        cod := coalesce(coduri[j], '');
        IF cod !~ '^[0-9]*$' OR length(cod) > intrebari[j] THEN
            RAISE EXCEPTION 'raspunsuri in afara grilei' USING ERRCODE = 'TV005';
        END IF;
        p := 0;
        FOR i IN 1 .. intrebari[j] LOOP
            p := p + CASE WHEN i > length(cod) THEN puncte[j][i][1]
                          WHEN ascii(substr(cod, i, 1)) - 48 < greatest(variante[j][i], 1)
                          THEN puncte[j][i][ascii(substr(cod, i, 1)) - 47] END;
        END LOOP;
        IF p IS NULL THEN
            RAISE EXCEPTION 'raspuns in afara grilei' USING ERRCODE = 'TV005';
        END IF;
        sectiuni := sectiuni || p;
    END LOOP;
    -- The results as one text: the same test as each section's on its own.
    IF rezultate <> '' AND rezultate !~ '^[^,;]*,[^,;]*,[^,;]*,[01],[^,;]*(;[^,;]*,[^,;]*,[^,;]*,[01],[^,;]*)*$' THEN
        RAISE EXCEPTION 'rezultate deteriorate' USING ERRCODE = 'TV005';
    END IF;
    FOR j IN 1 .. n LOOP
        IF split_part(intrari[j], ',', 4) = '1' THEN
            p := sectiuni[j];
            iesire := iesire || (p::text || ',' || maxime[j]::text || ',' ||
                CASE WHEN maxime[j] = 0 THEN '0' ELSE (((p * 100)::float8 / maxime[j])::float4)::text END ||
                ',1,' || litere[j]);
        ELSE
            iesire := iesire || ('0,0,0,0,' || litere[j]);
        END IF;
    END LOOP;
    RETURN array_to_string(iesire, ';');
END $$)";

// A version's person record, number and times as a sender gives them: refused unless each is
// a text of bounded size without control characters, and the times are the program's.
const char* const FunctiaVersiune = R"(CREATE OR REPLACE FUNCTION public.talvenor_verifica_versiune(v jsonb, limita text)
RETURNS void LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
DECLARE
    camp text;
BEGIN
    IF jsonb_typeof(v) IS DISTINCT FROM 'object' OR jsonb_typeof(v->'numar') IS DISTINCT FROM 'number'
       OR (v->>'numar') !~ '^[1-9][0-9]{0,5}$' THEN
        RAISE EXCEPTION 'o versiune fara un numar valid' USING ERRCODE = 'TV005';
    END IF;
    IF NOT public.talvenor_moment_bun(v->>'inceputa', limita) OR NOT public.talvenor_moment_bun(v->>'modificata', limita) THEN
        RAISE EXCEPTION 'versiunea % are un moment care nu este al programului sau este in viitor (ceasul calculatorului este inainte?)', v->>'numar' USING ERRCODE = 'TV005';
    END IF;
    -- All the fields in one test (the usual case); which one is wrong is looked for only when
    -- one is.
    IF coalesce(jsonb_typeof(v->'nume') = 'string' AND public.talvenor_text_bun(v->>'nume', 500, false)
                AND jsonb_typeof(v->'prenume') = 'string' AND public.talvenor_text_bun(v->>'prenume', 500, false)
                AND jsonb_typeof(v->'varsta') = 'string' AND public.talvenor_text_bun(v->>'varsta', 500, false)
                AND jsonb_typeof(v->'data_evaluarii') = 'string'
                AND public.talvenor_text_bun(v->>'data_evaluarii', 500, false)
                AND jsonb_typeof(v->'evaluator') = 'string' AND public.talvenor_text_bun(v->>'evaluator', 500, false)
                AND jsonb_typeof(v->'functie_evaluator') = 'string'
                AND public.talvenor_text_bun(v->>'functie_evaluator', 500, false)
                AND jsonb_typeof(v->'adresa') = 'string' AND public.talvenor_text_bun(v->>'adresa', 2000, true)
                AND jsonb_typeof(v->'tip_handicap') = 'string'
                AND public.talvenor_text_bun(v->>'tip_handicap', 2000, true), false) THEN
        RETURN;
    END IF;
    FOREACH camp IN ARRAY ARRAY['nume', 'prenume', 'varsta', 'data_evaluarii', 'evaluator', 'functie_evaluator'] LOOP
        IF jsonb_typeof(v->camp) IS DISTINCT FROM 'string' OR NOT public.talvenor_text_bun(v->>camp, 500, false) THEN
            RAISE EXCEPTION 'campul % al versiunii % este prea lung sau contine caractere de control', camp, v->>'numar'
                USING ERRCODE = 'TV005';
        END IF;
    END LOOP;
    FOREACH camp IN ARRAY ARRAY['adresa', 'tip_handicap'] LOOP
        IF jsonb_typeof(v->camp) IS DISTINCT FROM 'string' OR NOT public.talvenor_text_bun(v->>camp, 2000, true) THEN
            RAISE EXCEPTION 'campul % al versiunii % este prea lung sau contine caractere de control', camp, v->>'numar'
                USING ERRCODE = 'TV005';
        END IF;
    END LOOP;
END $$)";

// A document as a sender gives it: of a version, saved or printed, with a bounded path and
// printer name, the program's moment and the saved bytes' SHA-256 (none for a print).
const char* const FunctiaDocument = R"(CREATE OR REPLACE FUNCTION public.talvenor_verifica_document(d jsonb, limita text)
RETURNS void LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog AS $$
BEGIN
    IF jsonb_typeof(d) IS DISTINCT FROM 'object' OR (d->>'versiune') !~ '^[1-9][0-9]{0,5}$'
       OR (d->>'tip') NOT IN ('0', '1') OR NOT public.talvenor_text_bun(d->>'cale', 4096, false)
       OR NOT public.talvenor_text_bun(d->>'imprimanta', 500, false)
       OR NOT public.talvenor_moment_bun(d->>'momentul', limita) OR (d->>'amprenta') !~ '^([0-9a-f]{64})?$' THEN
        RAISE EXCEPTION 'un document nu este unul al programului' USING ERRCODE = 'TV005';
    END IF;
END $$)";

// The evaluators' one way to write. It runs with its owner's rights; who sent a package is the
// login of the connection (session_user: a SET ROLE does not change it). Its text is joined
// around the version's columns (FunctiaPrimeste below): the fingerprint's fields, the row's
// columns and their values from the package. Every value it stores is checked or its own:
// the grid must be registered (the administrator's; a package sent by the administrator may
// register the grid it brings), the results and the search keys are computed, the times are
// the program's and none lies ahead of the server's clock by more than a day.
const char* const PrimesteInceput = R"(CREATE OR REPLACE FUNCTION public.talvenor_primeste(pachet jsonb)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp SET extra_float_digits = 1 AS $$
DECLARE
    eu text := session_user;
    id_ text := pachet->>'id';
    acum text := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"');
    limita text := to_char((clock_timestamp() + interval '1 day') AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"');
    proprietar text;
    grila_ text;
    puncte_ int[];
    variante_ int[];
    intrebari_ int[];
    maxime_ int[];
    litere_ text[];
    v jsonb;
    d jsonb;
    rezultate_ text;
    amprenta_ text;
    existenta text;
    ultima int;
BEGIN
    IF jsonb_typeof(pachet) IS DISTINCT FROM 'object' OR octet_length(pachet::text) > 1048576 THEN
        RAISE EXCEPTION 'pachet prea mare sau deteriorat' USING ERRCODE = 'TV008';
    END IF;
    IF id_ IS NULL OR id_ !~ '^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$' THEN
        RAISE EXCEPTION 'evaluare fara un id valid' USING ERRCODE = 'TV005';
    END IF;
    PERFORM pg_advisory_xact_lock(7243052, hashtext(id_));
    SELECT e.expeditor, e.grila INTO proprietar, grila_ FROM public.evaluari e WHERE e.id = id_;
    IF proprietar IS NOT NULL AND proprietar <> eu THEN
        RAISE EXCEPTION 'evaluarea % a fost trimisa de alt utilizator', id_ USING ERRCODE = 'TV006';
    END IF;
    IF coalesce((pachet->>'stearsa')::boolean, false) THEN
        IF pachet->>'stearsa_la' IS NOT NULL AND NOT public.talvenor_moment_bun(pachet->>'stearsa_la', limita) THEN
            RAISE EXCEPTION 'stergere cu un moment care nu este al programului sau este in viitor (ceasul calculatorului este inainte?)' USING ERRCODE = 'TV005';
        END IF;
        IF proprietar IS NOT NULL THEN
            INSERT INTO public.stergeri (evaluare, stearsa, expeditor)
                VALUES (id_, coalesce(pachet->>'stearsa_la', acum), eu) ON CONFLICT DO NOTHING;
            UPDATE public.versiuni SET curenta = 0 WHERE evaluare = id_ AND curenta <> 0;
            UPDATE public.cereri_corectura SET stare = 'inchisa', inchisa_la = acum,
                motiv_inchidere = 'evaluarea a fost stearsa' WHERE evaluare = id_ AND stare = 'deschisa';
        END IF;
        RETURN;
    END IF;
    IF jsonb_typeof(coalesce(pachet->'versiuni', '[]'::jsonb)) <> 'array'
       OR jsonb_typeof(coalesce(pachet->'documente', '[]'::jsonb)) <> 'array'
       OR jsonb_array_length(coalesce(pachet->'versiuni', '[]'::jsonb)) > 1000
       OR jsonb_array_length(coalesce(pachet->'documente', '[]'::jsonb)) > 1000 THEN
        RAISE EXCEPTION 'pachet prea mare sau deteriorat' USING ERRCODE = 'TV008';
    END IF;
    IF jsonb_array_length(coalesce(pachet->'versiuni', '[]'::jsonb)) > 0 THEN
        IF proprietar IS NULL THEN
            grila_ := pachet->>'grila';
        END IF;
        IF pachet->>'instantaneu' IS NOT NULL AND pg_has_role(eu, current_user, 'MEMBER') THEN
            PERFORM public.talvenor_adauga_grila(grila_, pachet->>'instantaneu');
        END IF;
        SELECT x.puncte, x.variante, x.intrebari, x.maxime, x.litere
            INTO puncte_, variante_, intrebari_, maxime_, litere_
            FROM public.grile x WHERE x.amprenta = grila_ AND x.puncte IS NOT NULL;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'grila % nu este inregistrata in registrul echipei', grila_
                USING ERRCODE = 'TV003', DETAIL = coalesce(grila_, '');
        END IF;
        IF proprietar IS NULL THEN
            IF pachet->>'creata' IS NOT NULL AND NOT public.talvenor_moment_bun(pachet->>'creata', limita) THEN
                RAISE EXCEPTION 'evaluare cu un moment care nu este al programului sau este in viitor (ceasul calculatorului este inainte?)' USING ERRCODE = 'TV005';
            END IF;
            -- A new assessment's rows are written as they stay: its current version is the
            -- package's last (none when it was deleted), not set by updates afterwards, which
            -- would write every row and its indexes twice. A version number that is not one
            -- refuses the package below.
            SELECT CASE WHEN EXISTS (SELECT 1 FROM public.stergeri s WHERE s.evaluare = id_) THEN -1
                        ELSE max((x->>'numar')::int) END
                INTO ultima FROM jsonb_array_elements(pachet->'versiuni') x
                WHERE jsonb_typeof(x) = 'object' AND x->>'numar' ~ '^[1-9][0-9]{0,5}$';
            INSERT INTO public.evaluari (id, grila, versiune_curenta, creata, expeditor)
                VALUES (id_, grila_, greatest(ultima, 0), coalesce(pachet->>'creata', acum), eu);
        END IF;
        FOR v IN SELECT * FROM jsonb_array_elements(pachet->'versiuni') LOOP
            PERFORM public.talvenor_verifica_versiune(v, limita);
            rezultate_ := public.talvenor_rezultate(puncte_, variante_, intrebari_, maxime_, litere_,
                                                    v->>'raspunsuri', v->>'rezultate');
            amprenta_ := public.talvenor_amprenta()";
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
const char* const PrimesteColoane = R"(, amprenta, expeditor)
            VALUES (id_, (v->>'numar')::int, CASE WHEN (v->>'numar')::int = ultima THEN 1 ELSE 0 END, 1,
                    v->>'inceputa', v->>'modificata', )";
const char* const PrimesteValori = R"(,
                public.talvenor_pliaza(v->>'nume'), public.talvenor_pliaza(v->>'prenume'),
                public.talvenor_pliaza((v->>'nume') || ' ' || (v->>'prenume')),
                v->>'raspunsuri', rezultate_, amprenta_, eu);
            IF v->>'cerere' IS NOT NULL THEN
                PERFORM public.talvenor_raspunde_corectura(id_, v, acum);
            END IF;
        END LOOP;
        IF proprietar IS NOT NULL THEN
            SELECT max(w.versiune) INTO ultima FROM public.versiuni w WHERE w.evaluare = id_;
            IF EXISTS (SELECT 1 FROM public.stergeri s WHERE s.evaluare = id_) THEN
                ultima := -1;
            END IF;
            UPDATE public.evaluari SET versiune_curenta = greatest(ultima, 0)
                WHERE id = id_ AND versiune_curenta <> greatest(ultima, 0);
            UPDATE public.versiuni SET curenta = CASE WHEN versiune = ultima THEN 1 ELSE 0 END
                WHERE evaluare = id_ AND curenta <> CASE WHEN versiune = ultima THEN 1 ELSE 0 END;
        END IF;
    END IF;
    FOR d IN SELECT * FROM jsonb_array_elements(coalesce(pachet->'documente', '[]'::jsonb)) LOOP
        PERFORM public.talvenor_verifica_document(d, limita);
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

// A batch of packages in one call and one transaction: each package under a savepoint of its
// own, so that one refused never undoes another; each one's outcome in the batch's order
// ('primit', 'conflict' or 'refuzat', with the SQLSTATE and the server's reason). A failure of
// the server itself (out of memory or disk, a cancelled statement) ends the whole call.
const char* const FunctiaLot = R"(CREATE OR REPLACE FUNCTION public.talvenor_primeste_lot(pachete jsonb)
RETURNS TABLE (rezultat text, cod text, mesaj text)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    p jsonb;
BEGIN
    IF jsonb_typeof(pachete) IS DISTINCT FROM 'array' OR jsonb_array_length(pachete) > 1000
       OR octet_length(pachete::text) > 16777216 THEN
        RAISE EXCEPTION 'lot prea mare sau deteriorat' USING ERRCODE = 'TV008';
    END IF;
    FOR p IN SELECT * FROM jsonb_array_elements(pachete) LOOP
        BEGIN
            PERFORM public.talvenor_primeste(p);
            rezultat := 'primit';
            cod := NULL;
            mesaj := NULL;
        EXCEPTION WHEN others THEN
            GET STACKED DIAGNOSTICS cod = RETURNED_SQLSTATE, mesaj = MESSAGE_TEXT;
            IF left(cod, 2) IN ('53', '54', '57', '58', 'XX') THEN
                RAISE;
            END IF;
            rezultat := CASE WHEN cod = 'TV001' THEN 'conflict' ELSE 'refuzat' END;
        END;
        RETURN NEXT;
    END LOOP;
END $$)";

// The coordinator's request to correct an assessment: only a coordinator's login, on an
// assessment the server holds and that is not deleted, with a comment of his (one he could
// print) and the letters of sections of the assessment's grid. The server records who asked
// (the login), when (its clock), the version concerned (the current one) and the sender, who
// alone of the evaluators reads it. It takes the assessment's lock, as receiving does, so a
// deletion received meanwhile either closes the request or refuses it.
const char* const FunctiaCereCorectura = R"(CREATE OR REPLACE FUNCTION public.talvenor_cere_corectura(evaluare_ text, comentariu_ text, sectiuni_ text)
RETURNS text LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    eu text := session_user;
    acum text := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"');
    expeditor_ text;
    versiune_ int;
    litere_ text[];
    litera text;
    id_ text := gen_random_uuid()::text;
BEGIN
    IF NOT pg_has_role(eu, 'talvenor_coordonator', 'MEMBER') THEN
        RAISE EXCEPTION 'doar un coordonator cere corecturi' USING ERRCODE = 'TV012';
    END IF;
    IF evaluare_ IS NULL OR evaluare_ !~ '^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$' THEN
        RAISE EXCEPTION 'evaluare fara un id valid' USING ERRCODE = 'TV009';
    END IF;
    PERFORM pg_advisory_xact_lock(7243052, hashtext(evaluare_));
    SELECT e.expeditor, e.versiune_curenta, g.litere INTO expeditor_, versiune_, litere_
        FROM public.evaluari e JOIN public.grile g ON g.amprenta = e.grila
        WHERE e.id = evaluare_ AND NOT EXISTS (SELECT 1 FROM public.stergeri s WHERE s.evaluare = e.id);
    IF NOT FOUND OR versiune_ < 1 THEN
        RAISE EXCEPTION 'evaluarea % nu este in registrul echipei sau a fost stearsa', evaluare_ USING ERRCODE = 'TV009';
    END IF;
    IF btrim(coalesce(comentariu_, '')) = '' OR NOT public.talvenor_text_bun(comentariu_, 2000, true) THEN
        RAISE EXCEPTION 'comentariul lipseste, este prea lung sau contine caractere de control' USING ERRCODE = 'TV005';
    END IF;
    sectiuni_ := coalesce(sectiuni_, '');
    IF sectiuni_ <> '' THEN
        FOREACH litera IN ARRAY string_to_array(sectiuni_, ',') LOOP
            IF litera = '' OR NOT (litera = ANY (litere_)) THEN
                RAISE EXCEPTION 'grila evaluarii nu are sectiunea %', left(litera, 20) USING ERRCODE = 'TV010';
            END IF;
        END LOOP;
    END IF;
    INSERT INTO public.cereri_corectura (id, evaluare, versiune, comentariu, sectiuni, autor, expeditor, creata, stare)
        VALUES (id_, evaluare_, versiune_, comentariu_, sectiuni_, eu, expeditor_, acum, 'deschisa');
    RETURN id_;
END $$)";

// A request answered or closed, opened again with another comment, on the assessment's
// current version; its earlier answer is dropped and its time starts anew. One closed because
// its assessment was deleted stays closed.
const char* const FunctiaRedeschideCorectura = R"(CREATE OR REPLACE FUNCTION public.talvenor_redeschide_corectura(id_ text, comentariu_ text)
RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    eu text := session_user;
    acum text := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"');
    evaluare_ text;
    versiune_ int;
BEGIN
    IF NOT pg_has_role(eu, 'talvenor_coordonator', 'MEMBER') THEN
        RAISE EXCEPTION 'doar un coordonator redeschide corecturi' USING ERRCODE = 'TV012';
    END IF;
    IF btrim(coalesce(comentariu_, '')) = '' OR NOT public.talvenor_text_bun(comentariu_, 2000, true) THEN
        RAISE EXCEPTION 'comentariul lipseste, este prea lung sau contine caractere de control' USING ERRCODE = 'TV005';
    END IF;
    SELECT c.evaluare INTO evaluare_ FROM public.cereri_corectura c WHERE c.id = id_;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'cererea de corectura nu exista' USING ERRCODE = 'TV011';
    END IF;
    PERFORM pg_advisory_xact_lock(7243052, hashtext(evaluare_));
    SELECT e.versiune_curenta INTO versiune_ FROM public.evaluari e
        WHERE e.id = evaluare_ AND NOT EXISTS (SELECT 1 FROM public.stergeri s WHERE s.evaluare = e.id);
    IF NOT FOUND OR versiune_ < 1 THEN
        RAISE EXCEPTION 'evaluarea cererii a fost stearsa' USING ERRCODE = 'TV009';
    END IF;
    UPDATE public.cereri_corectura SET stare = 'deschisa', comentariu = comentariu_, autor = eu, creata = acum,
        versiune = versiune_, versiune_raspuns = NULL, motiv_raspuns = '', corectata_la = '', inchisa_la = '',
        motiv_inchidere = ''
        WHERE id = id_ AND stare <> 'deschisa';
    IF NOT FOUND THEN
        RAISE EXCEPTION 'cererea de corectura este deja deschisa' USING ERRCODE = 'TV011';
    END IF;
END $$)";

// A version received that names a request (talvenor_primeste, with its owner's rights, after
// it checked the sender): the request must be one on this assessment, and the reason a line of
// the sender's. An open request is answered by a version after the one it concerns; one
// answered or closed already stays as it is (the version is taken all the same).
const char* const FunctiaRaspundeCorectura = R"(CREATE OR REPLACE FUNCTION public.talvenor_raspunde_corectura(evaluare_ text, v jsonb, acum text)
RETURNS void LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
    IF NOT public.talvenor_text_bun(coalesce(v->>'motiv', ''), 500, false)
       OR NOT EXISTS (SELECT 1 FROM public.cereri_corectura c WHERE c.id = v->>'cerere' AND c.evaluare = evaluare_) THEN
        RAISE EXCEPTION 'versiunea % raspunde unei cereri de corectura care nu este a acestei evaluari', v->>'numar'
            USING ERRCODE = 'TV005';
    END IF;
    UPDATE public.cereri_corectura SET stare = 'corectata', versiune_raspuns = (v->>'numar')::int,
        motiv_raspuns = coalesce(v->>'motiv', ''), corectata_la = acum
        WHERE id = v->>'cerere' AND stare = 'deschisa' AND versiune < (v->>'numar')::int;
END $$)";

// The requests: the coordinator reads them all; an evaluator those on what he sent, through a
// function of the administrator's like his other rows (see FunctiiCitire). Nobody writes the
// table but the functions above.
const char* const CereriCorectura[] = {
    "REVOKE ALL ON public.cereri_corectura FROM PUBLIC, talvenor_evaluator, talvenor_coordonator",
    "GRANT SELECT ON public.cereri_corectura TO talvenor_coordonator",
    "ALTER TABLE public.cereri_corectura ENABLE ROW LEVEL SECURITY",
    "DROP POLICY IF EXISTS coordonator_toate ON public.cereri_corectura",
    "DROP POLICY IF EXISTS evaluator_ale_lui ON public.cereri_corectura",
    "CREATE POLICY coordonator_toate ON public.cereri_corectura FOR SELECT TO talvenor_coordonator USING (true)",
    "CREATE POLICY evaluator_ale_lui ON public.cereri_corectura FOR SELECT TO talvenor_evaluator"
    " USING (expeditor = session_user)",
    FunctiaCereCorectura,
    FunctiaRedeschideCorectura,
    FunctiaRaspundeCorectura,
    "REVOKE ALL ON FUNCTION public.talvenor_cere_corectura(text, text, text),"
    " public.talvenor_redeschide_corectura(text, text), public.talvenor_raspunde_corectura(text, jsonb, text)"
    " FROM PUBLIC",
    "GRANT EXECUTE ON FUNCTION public.talvenor_cere_corectura(text, text, text),"
    " public.talvenor_redeschide_corectura(text, text) TO talvenor_coordonator",
    "CREATE OR REPLACE FUNCTION public.talvenor_cererile_mele() RETURNS SETOF public.cereri_corectura LANGUAGE sql"
    " STABLE SECURITY DEFINER SET search_path = pg_catalog ROWS 100 AS"
    " $$ SELECT * FROM public.cereri_corectura WHERE expeditor = session_user $$",
    "CREATE OR REPLACE VIEW talvenor_citire.cereri_corectura AS SELECT * FROM public.talvenor_cererile_mele()",
    "REVOKE ALL ON FUNCTION public.talvenor_cererile_mele() FROM PUBLIC",
    "GRANT EXECUTE ON FUNCTION public.talvenor_cererile_mele() TO talvenor_evaluator",
    "GRANT SELECT ON talvenor_citire.cereri_corectura TO talvenor_evaluator",
};

// What an evaluator reads: his own rows, through functions of the administrator's, under the
// tables' names in a schema of their own that the program puts first in his search path. He
// has no right on the tables themselves, so no planner estimate or statistic over the
// others' rows reaches him (a function's rows are estimated without looking at them).
const char* const FunctiiCitire[] = {
    "CREATE SCHEMA IF NOT EXISTS talvenor_citire",
    "REVOKE ALL ON SCHEMA talvenor_citire FROM PUBLIC",
    "GRANT USAGE ON SCHEMA talvenor_citire TO talvenor_evaluator",
    "DROP VIEW IF EXISTS talvenor_citire.evaluari, talvenor_citire.versiuni, talvenor_citire.documente,"
    " talvenor_citire.stergeri",
    "CREATE OR REPLACE FUNCTION public.talvenor_evaluarile_mele() RETURNS SETOF public.evaluari LANGUAGE sql STABLE"
    " SECURITY DEFINER SET search_path = pg_catalog ROWS 1000 AS"
    " $$ SELECT * FROM public.evaluari WHERE expeditor = session_user $$",
    "CREATE OR REPLACE FUNCTION public.talvenor_versiunile_mele() RETURNS SETOF public.versiuni LANGUAGE sql STABLE"
    " SECURITY DEFINER SET search_path = pg_catalog ROWS 1000 AS"
    " $$ SELECT * FROM public.versiuni WHERE expeditor = session_user $$",
    "CREATE OR REPLACE FUNCTION public.talvenor_documentele_mele() RETURNS SETOF public.documente LANGUAGE sql STABLE"
    " SECURITY DEFINER SET search_path = pg_catalog ROWS 1000 AS"
    " $$ SELECT * FROM public.documente WHERE expeditor = session_user $$",
    "CREATE OR REPLACE FUNCTION public.talvenor_stergerile_mele() RETURNS SETOF public.stergeri LANGUAGE sql STABLE"
    " SECURITY DEFINER SET search_path = pg_catalog ROWS 1000 AS"
    " $$ SELECT * FROM public.stergeri WHERE expeditor = session_user $$",
    "CREATE VIEW talvenor_citire.evaluari AS SELECT * FROM public.talvenor_evaluarile_mele()",
    "CREATE VIEW talvenor_citire.versiuni AS SELECT * FROM public.talvenor_versiunile_mele()",
    "CREATE VIEW talvenor_citire.documente AS SELECT * FROM public.talvenor_documentele_mele()",
    "CREATE VIEW talvenor_citire.stergeri AS SELECT * FROM public.talvenor_stergerile_mele()",
    "REVOKE ALL ON FUNCTION public.talvenor_evaluarile_mele(), public.talvenor_versiunile_mele(),"
    " public.talvenor_documentele_mele(), public.talvenor_stergerile_mele() FROM PUBLIC",
    "GRANT EXECUTE ON FUNCTION public.talvenor_evaluarile_mele(), public.talvenor_versiunile_mele(),"
    " public.talvenor_documentele_mele(), public.talvenor_stergerile_mele() TO talvenor_evaluator",
    "GRANT SELECT ON talvenor_citire.evaluari, talvenor_citire.versiuni, talvenor_citire.documente,"
    " talvenor_citire.stergeri TO talvenor_evaluator",
};

// What no login of the program needs is taken from everyone: temporary tables, large objects
// and advisory locks (the program's own function takes its locks with its owner's rights).
// The functions of the system catalogue are the superuser's to change: an administrator who is
// not one is told so. Sessions of the database end a transaction left open, and a statement
// that runs too long.
const char* const Resurse = R"(DO $$
DECLARE
    f regprocedure;
BEGIN
    EXECUTE format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC', current_database());
    EXECUTE format('ALTER DATABASE %I SET idle_in_transaction_session_timeout = %L', current_database(), '30s');
    EXECUTE format('ALTER DATABASE %I SET statement_timeout = %L', current_database(), '2min');
    IF NOT (SELECT r.rolsuper FROM pg_catalog.pg_roles r WHERE r.rolname = current_user) THEN
        RAISE WARNING 'doar un superutilizator poate lua dreptul la obiecte mari si la blocari consultative';
        RETURN;
    END IF;
    FOR f IN SELECT p.oid::regprocedure FROM pg_catalog.pg_proc p
             WHERE p.pronamespace = 'pg_catalog'::regnamespace
               AND (p.proname LIKE 'pg\_advisory\_%' OR p.proname LIKE 'pg\_try\_advisory\_%'
                    OR p.proname LIKE 'lo\_%' OR p.proname IN ('lowrite', 'loread')) LOOP
        EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', f);
    END LOOP;
END $$)";

using ColoaneVersiune::Lista;
using ColoaneVersiune::Parte;
using SqlRegistru::TextSql;

// The receiving function's text, joined around the version's column lists. Only the program's
// own pieces go into it (TextSql takes no text from outside): the literals above and the
// column names of ColoaneVersiune.
const TextSql& FunctiaPrimeste() {
    static const std::string persoana = Lista(Parte::Persoana, "v->>'", "'"), toate = Lista(Parte::Toate);
    static const TextSql text{PrimesteInceput, persoana.c_str(), PrimesteAmprenta, toate.c_str(),
                              PrimesteColoane, persoana.c_str(), PrimesteValori};
    return text;
}

// Versions received before their content was fingerprinted: fingerprinted now, as they are
// (the statement names the program's own columns only; nothing is bound).
const TextSql& AmpreneVechi() {
    static const std::string persoana = Lista(Parte::Persoana);
    static const TextSql text{"UPDATE public.versiuni SET amprenta = public.talvenor_amprenta(", persoana.c_str(),
                              ", raspunsuri, rezultate) WHERE amprenta = ''"};
    return text;
}

// Which rows each role reads. The owner (the administrator, and the functions running with
// his rights) is not bound by them.
const char* const Politici[] = {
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

}  // namespace

const std::vector<const char*>& Securitate() {
    static const std::vector<const char*> instructiuni = [] {
        std::vector<const char*> v{
            Roluri,
            // Nobody but the administrator creates objects the function or the program could
            // take for their own.
            "REVOKE CREATE ON SCHEMA public FROM PUBLIC",
            "GRANT USAGE ON SCHEMA public TO talvenor_evaluator, talvenor_coordonator",
            "REVOKE ALL ON public.schema_registru, public.grile, public.evaluari, public.versiuni, public.documente,"
            " public.trimiteri, public.stergeri FROM PUBLIC, talvenor_evaluator, talvenor_coordonator",
            // The coordinator reads the tables; an evaluator reads the schema's version, the
            // registered grids, and his own rows only through FunctiiCitire.
            "GRANT SELECT ON public.schema_registru, public.grile TO talvenor_evaluator, talvenor_coordonator",
            "GRANT SELECT ON public.evaluari, public.versiuni, public.documente, public.stergeri"
            " TO talvenor_coordonator",
            Resurse,
            FunctiaAmprenta,
            FunctiaTextBun,
            FunctiaMoment,
            FunctiaPliaza,
        };
        v.insert(v.end(), std::begin(ColoaneGrila), std::end(ColoaneGrila));
        v.insert(v.end(), {
                              FunctiaGrila,
                              "DROP TRIGGER IF EXISTS grila_verificata ON public.grile",
                              "CREATE TRIGGER grila_verificata BEFORE INSERT OR UPDATE ON public.grile"
                              " FOR EACH ROW EXECUTE FUNCTION public.talvenor_verifica_grila()",
                              FunctiaAdaugaGrila,
                              "REVOKE ALL ON FUNCTION public.talvenor_adauga_grila(text, text) FROM PUBLIC",
                              GrileVechi,
                              "DROP FUNCTION IF EXISTS public.talvenor_rezultate(jsonb, text, text)",
                              FunctiaRezultate,
                              FunctiaVersiune,
                              FunctiaDocument,
                              FunctiaPrimeste().c_str(),
                              FunctiaLot,
                              "REVOKE ALL ON FUNCTION public.talvenor_primeste(jsonb), public.talvenor_primeste_lot(jsonb)"
                              " FROM PUBLIC",
                              "GRANT EXECUTE ON FUNCTION public.talvenor_primeste(jsonb), public.talvenor_primeste_lot(jsonb)"
                              " TO talvenor_evaluator",
                          });
        v.insert(v.end(), std::begin(FunctiiCitire), std::end(FunctiiCitire));
        v.insert(v.end(), std::begin(Politici), std::end(Politici));
        v.insert(v.end(), std::begin(CereriCorectura), std::end(CereriCorectura));
        v.push_back(AmpreneVechi().c_str());
        return v;
    }();
    return instructiuni;
}

}  // namespace SchemaEchipa
