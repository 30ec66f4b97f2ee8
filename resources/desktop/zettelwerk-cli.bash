# Bash completion for zettelwerk-cli: commands, their options and ledger files (*.zwk).
# The commands and options come from the program's own help, so a new command completes as
# soon as the program knows it.

_zettelwerk_cli_files()
{
    # $1: a pattern the files must match (folders always shown); empty: every file.
    local IFS=$'\n'
    compopt -o filenames 2>/dev/null
    if [[ -n $1 ]]; then
        COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -X "!$1" -- "$cur"))
    else
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}

_zettelwerk_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD-1]}
    local cli=${COMP_WORDS[0]}
    COMPREPLY=()
    # "--today DATE" may stand before the command.
    local first=1
    [[ ${COMP_WORDS[1]} == --today ]] && first=3
    case $prev in
        --list) COMPREPLY=($(compgen -W "bookings euer" -- "$cur")); return ;;
        --downsort) COMPREPLY=($(compgen -W "true false" -- "$cur")); return ;;
        --sort)
            COMPREPLY=($(compgen -W "Beleg Datum EUER Buchungstext Kategorie Empfaenger Ein Aus Netto MWSt MWStProz Bestand" \
                -- "$cur"))
            return ;;
        --out) _zettelwerk_cli_files '*.pdf'; return ;;
        --year | --period | --preset | --from | --to | --categories | --select | --today | --require | --month | \
            --quarter)
            return ;;
    esac
    if ((COMP_CWORD == first)); then
        local commands
        commands=$("$cli" --help 2>/dev/null | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p')
        COMPREPLY=($(compgen -W "$commands --help --version --today" -- "$cur"))
        return
    fi
    local command=${COMP_WORDS[first]}
    if [[ $command == table ]] && ((COMP_CWORD == first + 1)); then
        COMPREPLY=($(compgen -W "fields dump get set resave" -- "$cur"))
        return
    fi
    if [[ $cur == -* ]]; then
        local options
        options=$("$cli" "$command" --help 2>/dev/null | grep -o -- '--[a-z][a-z-]*' | sort -u)
        COMPREPLY=($(compgen -W "$options --help" -- "$cur"))
        return
    fi
    # Files given so far: the first of a report is its ledger, a second one (export) any file.
    local i files=0
    for ((i = first + 1; i < COMP_CWORD; ++i)); do
        case ${COMP_WORDS[i]} in
            --sort | --downsort | --year | --period | --preset | --from | --to | --categories | --select | \
                --today | --require | --list | --out | --month | --quarter) ((++i)) ;;
            -*) ;;
            *) ((++files)) ;;
        esac
    done
    if [[ $command == table ]] || ((files > 0)); then
        _zettelwerk_cli_files ''
    else
        _zettelwerk_cli_files '*.zwk'
    fi
}

complete -F _zettelwerk_cli zettelwerk-cli
