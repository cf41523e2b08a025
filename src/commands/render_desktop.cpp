/*
 * Renders the current project into the user's desktop folder by building a Lua script, saving it
 * to the host's temporary folder, registering it as a host script, running it once and then
 * unregistering and deleting it. The C++ side sets the project's render resampler directly, reads
 * the project file's base name and the desktop path, and writes both as Lua literals in front of
 * the script body, which reads them as `proj_name` and `desktop`. The script stores the
 * QUENDRA_PRE entry in the host's render preset file by writing a side file and renaming it into
 * place, sets the render settings and bounds (every region, else the time selection, else a time
 * selection spanning all items) and runs the render. It reports success only when every file in
 * the host's target list exists afterwards. RenderPreLeigo wraps the whole sequence so that no C++
 * exception reaches the host.
 */
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "commands/comandos.h"
#include "core/api_host.h"
#include "platform/arquivo.h"

// The script reads `proj_name` and `desktop`, declared by the lines written
// before it, and nothing else from the module. Everything it takes from
// outside (the host, the files) arrives at run time as values, never as code.
const char* const CorpoScriptRender = R"LUA(local sep = package.config:sub(1, 1)
-- The module found no desktop folder: nothing is rendered to a folder no one named.
assert(desktop, "Area de trabalho nao encontrada.")

local _, _, num_regions = reaper.CountProjectMarkers(0)
local ts_start, ts_end = reaper.GetSet_LoopTimeRange(false, false, 0, 0, false)
-- Nothing to render: a time selection from an endless start to 0 would be
-- rendered and then reported as done.
if num_regions == 0 and not (ts_end > ts_start) and reaper.CountMediaItems(0) == 0 then
  reaper.ShowMessageBox("Projeto vazio.", "Lumora", 0)
  return
end

-- The host reads this file in its resource folder, the "path where ini files
-- are stored" (GetResourcePath); portable and custom installs keep it away
-- from the user's application data.
local resources = reaper.GetResourcePath()
local preset_file = resources .. sep .. "reaper-render.ini"

-- The new content is written beside the preset file and takes its place only
-- when written whole: a full disk or a held file then never costs the user
-- the presets already there. C's rename replaces a file on POSIX systems but
-- never on Windows; there the old file steps aside first and comes back when
-- the new one cannot take its place.
local temp_file = preset_file .. ".lumora-tmp"
local old_file = preset_file .. ".lumora-old"
local ENOENT = 2

-- A line of the module's log, in its form.
local function log(text)
  local f = io.open(resources .. sep .. "lumora_extension_log.txt", "a")
  if not f then return end
  f:write(os.date("[%Y-%m-%d %H:%M:%S] ") .. "Render desktop: " .. text .. "\n")
  f:close()
end

-- The whole text of a file; nil and the error code when it cannot be read.
local function read_all(path)
  local f, _, code = io.open(path, "r")
  if not f then return nil, code end
  local text = f:read("*all")
  f:close()
  return text
end

-- Also a file that is there but cannot be opened.
local function present(path)
  local f, _, code = io.open(path, "r")
  if f then
    f:close()
    return true
  end
  return code ~= ENOENT
end

-- A failed close is a failed write: a full disk may refuse only the last flush.
local function write_whole(path, text)
  local f = io.open(path, "w")
  if not f then return false end
  local written = f:write(text) ~= nil
  return f:close() == true and written
end

-- The copy made here is the only one this run may remove; one that stands in
-- the way is never replaced.
local function replace(path, new)
  if not os.rename(new, path) then
    if not present(path) or present(old_file) then return false end
    if not os.rename(path, old_file) then return false end
    if not os.rename(new, path) then
      os.rename(old_file, path)
      return false
    end
    os.remove(old_file)
  end
  return true
end

local function save(text)
  if write_whole(temp_file, text) and replace(preset_file, temp_file) then return true end
  os.remove(temp_file)
  return false
end

-- A copy left by an earlier run is never removed. Without the file, that run
-- stopped between moving the file aside and putting the new one in its
-- place: the copy is the user's file and goes back to it. Beside a file the
-- user has saved since, the copy may hold presets the file does not: it is
-- set aside under a free name. A copy that cannot be moved leaves the rewrite
-- undone.
local function settle_old_copy()
  if not present(old_file) then return true end
  local target
  if not present(preset_file) then
    target = preset_file
  else
    for n = 1, 99 do
      if not present(old_file .. n) then
        target = old_file .. n
        break
      end
    end
  end
  if target and os.rename(old_file, target) then
    if target ~= preset_file then log("copia anterior guardada como " .. target) end
    return true
  end
  log("copia anterior " .. old_file .. " nao pode ser movida; a preset QUENDRA_PRE nao foi gravada")
  return false
end

-- Only a file that is not there yet starts from nothing. A file that is there
-- but cannot be read holds the user's own presets: it is left as it is (nil).
local read_ok, content = pcall(function()
  if not settle_old_copy() then return nil end
  local text, code = read_all(preset_file)
  if code == ENOENT then return "" end
  return text
end)
if not read_ok then return end

-- Takes out the lines of the earlier entry, wherever the host keeps them and
-- whatever state they are in: the block lines (the header, its indented data
-- and the closing ">", when there is one) and the two single lines. Earlier
-- versions wrote a line feed before the entry, one more empty line per run;
-- the run of empty lines directly before a line of the entry goes with it.
-- A line of any other preset name, and every other line, is never touched.
local function own(line, keyword)
  return line:match("^" .. keyword .. " (%S+)") == "QUENDRA_PRE"
end

local function without_own_entry(text)
  local kept = {}
  local in_block = false
  for line in text:gmatch("[^\n]*\n?") do
    if in_block and line:match("^%s+%S") then
      -- the block's data
    elseif in_block and line:match("^>%s*$") then
      in_block = false
    else
      in_block = own(line, "<RENDERPRESET") or own(line, "<RENDERPRESET2")
      if in_block or own(line, "RENDERPRESET_EXT") or own(line, "RENDERPRESET_OUTPUT") then
        while kept[#kept] == "\n" do kept[#kept] = nil end
      else
        kept[#kept + 1] = line
      end
    end
  end
  return table.concat(kept)
end

if content then
  content = without_own_entry(content)
end

-- A file name may hold line breaks on some systems; in the preset file they
-- would start lines of their own.
local pattern
if num_regions > 0 then
  pattern = "$region"
else
  pattern = proj_name:gsub("%c", "_")
end

-- A field as the host writes one (makeEscapedConfigString in the host's WDL
-- library): bare when it holds no blank and begins with no quote, "#" or
-- ";"; else between the first of ", ' and ` that it does not hold; holding
-- all three, between ` with its own ` turned into '.
local function field(text)
  if text == "" then return '""' end
  if not text:find("[ \t\r\n]") and not text:find("^[\"'`#;]") then return text end
  for _, quote in ipairs({ '"', "'", "`" }) do
    if not text:find(quote, 1, true) then return quote .. text .. quote end
  end
  return "`" .. (text:gsub("`", "'")) .. "`"
end

local PLAIN = {
  "RENDER_SETTINGS", "RENDER_TAILFLAG", "RENDER_TAILMS", "RENDER_ADDTOPROJ", "RENDER_DITHER",
}
for _, key in ipairs(PLAIN) do
  reaper.GetSetProjectInfo(0, key, 0, true)
end

local FORMAT = "bDNwbUABAAAAAAAACgAAAP////8EAAAAQAEAAAAAAAA="
local FORMAT2 = "ZXZhdxgAAQ=="

if content then
  local entry = "<RENDERPRESET QUENDRA_PRE 48000 2 0 1 9 0 0\n"
    .. "  " .. FORMAT .. "\n"
    .. ">\n"
    .. "<RENDERPRESET2 QUENDRA_PRE\n"
    .. "  " .. FORMAT2 .. "\n"
    .. ">\n"
    .. "RENDERPRESET_EXT QUENDRA_PRE 0 0 0 0 0 1 1 0 0 0 0\n"
    .. string.format("RENDERPRESET_OUTPUT QUENDRA_PRE 1 0 124.128 0 0 %s 0 \"%s\" 1000 0 \"\" 0\n",
                     field(pattern), desktop)
  -- Line-by-line readers of the file (a popular public preset script among
  -- them) stop at an empty line: the entry starts a line of its own, and
  -- no empty one.
  if content ~= "" and content:sub(-1) ~= "\n" then
    content = content .. "\n"
  end
  content = content .. entry

  -- The host or a file watcher may hold the file for a moment. The host's
  -- Lua has no sleep: the wait runs on its clock.
  for _ = 1, 3 do
    local ok, saved = pcall(save, content)
    if ok and saved then break end
    local start = reaper.time_precise()
    while reaper.time_precise() - start < 0.1 do end
  end
end

reaper.GetSetProjectInfo_String(0, "RENDER_FORMAT", FORMAT, true)
reaper.GetSetProjectInfo_String(0, "RENDER_FORMAT2", FORMAT2, true)
reaper.GetSetProjectInfo(0, "RENDER_SRATE", 48000, true)
reaper.GetSetProjectInfo(0, "RENDER_CHANNELS", 2, true)
reaper.GetSetProjectInfo(0, "RENDER_RESAMPLEMODE", 9, true)
reaper.GetSetProjectInfo_String(0, "RENDER_FILE", desktop, true)

-- "RENDER_BOUNDSFLAG": 3 renders every region, 2 the time selection.
if num_regions > 0 then
  reaper.GetSetProjectInfo(0, "RENDER_BOUNDSFLAG", 3, true)
  reaper.GetSetProjectInfo_String(0, "RENDER_PATTERN", "$region", true)
elseif ts_end > ts_start then
  reaper.GetSetProjectInfo(0, "RENDER_BOUNDSFLAG", 2, true)
  reaper.GetSetProjectInfo_String(0, "RENDER_PATTERN", proj_name, true)
else
  local first, last = math.huge, 0
  for i = 0, reaper.CountMediaItems(0) - 1 do
    local item = reaper.GetMediaItem(0, i)
    local pos = reaper.GetMediaItemInfo_Value(item, "D_POSITION")
    local len = reaper.GetMediaItemInfo_Value(item, "D_LENGTH")
    if pos < first then first = pos end
    if pos + len > last then last = pos + len end
  end
  reaper.GetSet_LoopTimeRange(true, false, first, last, false)
  reaper.GetSetProjectInfo(0, "RENDER_BOUNDSFLAG", 2, true)
  reaper.GetSetProjectInfo_String(0, "RENDER_PATTERN", proj_name, true)
end

-- "RENDER_TARGETS": a "semicolon separated list of files that would be
-- written if the project is rendered using the most recent render settings"
-- (GetSetProjectInfo_String, ReaScript API help). A render the user
-- cancels, or one that fails, writes none of them. A project or region name
-- may hold ";" itself, and the list escapes nothing; every file lies in the
-- folder set as "RENDER_FILE" above, so only a ";" that begins the next path
-- in that folder parts two files. A name holds no separator, so it never
-- holds that. The folder and a name are joined as Windows joins paths: a
-- folder that ends in a separator, a desktop moved to a drive root ("D:\"),
-- takes none more.
local function in_folder(folder)
  local last = folder:sub(-1)
  if last == sep or (sep == "\\" and last == "/") then return folder end
  return folder .. sep
end

local _, targets = reaper.GetSetProjectInfo_String(0, "RENDER_TARGETS", "", false)
reaper.Main_OnCommand(41824, 0)
local rendered = false
local next_path = ";" .. in_folder(desktop)
local at = 1
while at <= #targets do
  local stop = targets:find(next_path, at, true)
  rendered = present(targets:sub(at, (stop or #targets + 1) - 1))
  if not (rendered and stop) then break end
  at = stop + 1
end
if rendered then
  reaper.ShowMessageBox("Exportacao concluida!\n\nArquivo salvo em:\n" .. desktop,
                        "Lumora - Concluido", 0)
else
  reaper.ShowMessageBox("O render nao gerou nenhum arquivo.", "Lumora", 0)
end
)LUA";

namespace {

// Appended straight onto the temporary folder path, so it carries its own leading backslash
// separator.
constexpr const char* kNomeScript = "\\~lumora_desktop_temp.lua";
// Lower case, because NomeBaseProjeto lowers each byte of the file name before comparing it with
// this text.
constexpr const char* kExtensaoProjeto = ".rpp";
// Must equal the length of kExtensaoProjeto: NomeBaseProjeto indexes that text with every value
// below this one.
constexpr std::size_t kTamanhoExtensao = 4;
// A project path longer than this buffer arrives cut short; NomeBaseProjeto still terminates the
// buffer itself.
constexpr int kTamanhoCaminhoProjeto = 2048;
// The same mode the script writes as RENDER_RESAMPLEMODE and puts in the preset header; a 32-bit
// type, so the memcpy below writes exactly the 4 bytes the size check demands.
constexpr std::int32_t kModoReamostragem = 9;

// The render uses the host's best resampler whatever the project had.
void FixarReamostragem() {
  // The host reports the variable's size through `tamanho`; it stays 0 when the variable is
  // unknown, and that also ends the function at the size check.
  int tamanho = 0;
  int deslocamento = projectconfig_var_getoffs("projrenderresample", &tamanho);
  // Only a 4-byte variable is written, so the copy of a 32-bit value can never run past it.
  if (tamanho != 4) return;
  // EnumProjects(-1, ...) names the current project, so only that project's setting is changed; a
  // null address leaves it as it was.
  void* endereco = projectconfig_var_addr(EnumProjects(-1, nullptr, 0), deslocamento);
  if (endereco == nullptr) return;
  std::memcpy(endereco, &kModoReamostragem, sizeof kModoReamostragem);
}

// The project file's name without ".rpp" (any case), empty when the project
// has no file or the name is nothing but the extension.
std::string NomeBaseProjeto() {
  // Zero-filled, so a project that has never been saved yields an empty name, and the script then
  // falls back to a dated "Gravacao_" name.
  char caminho[kTamanhoCaminhoProjeto] = {};
  EnumProjects(-1, caminho, kTamanhoCaminhoProjeto);
  caminho[kTamanhoCaminhoProjeto - 1] = '\0';
  std::string arquivo = caminho;
  // Both separators are searched, so the directory is stripped whichever kind the host path uses.
  std::size_t barra = arquivo.find_last_of("/\\");
  if (barra != std::string::npos) arquivo.erase(0, barra + 1);
  // "<=" leaves a bare ".rpp" out: ".rpp" (size 4) gives an empty name, while "a.rpp" (size 5)
  // goes on to the check.
  if (arquivo.size() <= kTamanhoExtensao) return {};
  std::size_t inicioExtensao = arquivo.size() - kTamanhoExtensao;
  // A case-insensitive match on the last four bytes: "Mix.RPP" has its extension start at index 3,
  // ".RPP" lowers to ".rpp" and "Mix" is returned. Any other extension gives an empty name.
  for (std::size_t k = 0; k < kTamanhoExtensao; ++k) {
    unsigned char c = static_cast<unsigned char>(arquivo[inicioExtensao + k]);
    if (std::tolower(c) != kExtensaoProjeto[k]) return {};
  }
  arquivo.erase(inicioExtensao);
  return arquivo;
}

// A Lua string literal that reads back as exactly `texto`. Besides the
// backslash and the double quote, line breaks and other control bytes are
// written as decimal escapes: a bare line break ends a Lua literal early, and
// what followed it in a file name would be read as code.
std::string LiteralLua(const std::string& texto) {
  // Every byte of `texto` is copied in order, with only the three kinds below altered; bytes 0x80
  // and above, such as UTF-8 in folder names, pass unchanged.
  std::string r = "\"";
  for (char ch : texto) {
    unsigned char c = static_cast<unsigned char>(ch);
    // A quote becomes `\"` and a backslash becomes `\\`, so `a"b` comes out as `"a\"b"`.
    if (c == '\\' || c == '"') {
      r += '\\';
      r += ch;
    } else if (c < 0x20 || c == 0x7F) {
      // "\\%03u" of a value below 0x80 is at most four characters plus the terminator, which fits
      // in 8 bytes.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%03u", static_cast<unsigned>(c));
      r += escape;
    } else {
      r += ch;
    }
  }
  r += '"';
  return r;
}

// The desktop goes in as the project name does, a value and never code; nil
// when there is none.
std::string TextoScript(const std::string& nomeBase, const std::string& desktop) {
  // The header lines come before the body because the body reads `proj_name` and `desktop` as
  // locals that must already be declared.
  std::string texto = "local proj_base = " + LiteralLua(nomeBase) + "\n";
  texto +=
      "local proj_name = proj_base ~= \"\" and proj_base or "
      "os.date(\"Gravacao_%Y-%m-%d_%Hh%M\")\n";
  // An empty desktop path becomes Lua nil, so the assert at the top of the script stops it before
  // anything is rendered.
  texto += "local desktop = " + (desktop.empty() ? std::string("nil") : LiteralLua(desktop)) + "\n";
  texto += CorpoScriptRender;
  return texto;
}

// The whole text or nothing: a script cut short by a full disk could still be
// valid code and run only its first steps.
bool GravarScript(const std::string& caminho, const std::string& texto) {
  // "w" truncates any script left from an earlier run, so nothing of the old text can survive
  // after the new one.
  std::FILE* f = AbrirArquivoHost(caminho, "w");
  if (f == nullptr) return false;
  bool inteiro = std::fwrite(texto.data(), 1, texto.size(), f) == texto.size();
  // A failed close also counts as a failed write, since buffered bytes may only reach the disk
  // during that flush.
  if (std::fclose(f) != 0) inteiro = false;
  // A partial file is removed here, so the caller never registers a script that was cut short.
  if (!inteiro) RemoverArquivoHost(caminho);
  return inteiro;
}

void RenderPreLeigoSemExcecao() {
  // The same path is used for writing, registering, unregistering and removing, so every call acts
  // on the one file.
  std::string caminho = PastaTemporariaHost() + kNomeScript;
  // Writes the project's resampler directly, before the script runs and writes RENDER_RESAMPLEMODE
  // itself.
  FixarReamostragem();
  std::string texto = TextoScript(NomeBaseProjeto(), PastaDesktopHost());
  if (!GravarScript(caminho, texto)) {
    ShowMessageBox("Nao foi possivel criar o script temporario de render.", "Lumora", 0);
    return;
  }
  // Registration yields the command id used to run the script; 0 means it failed, and then nothing
  // is run.
  int id = AddRemoveReaScript(true, 0, caminho.c_str(), true);
  if (id != 0) {
    // Runs the script as a host action; it is unregistered as soon as this call returns, so no
    // action stays behind pointing at a deleted file.
    Main_OnCommand(id, 0);
    AddRemoveReaScript(false, 0, caminho.c_str(), true);
  } else {
    ShowMessageBox("Nao foi possivel registrar o script temporario de render.", "Lumora", 0);
  }
  // Reached on both branches, so the temporary script is deleted whether or not it could be
  // registered.
  RemoverArquivoHost(caminho);
}

}  // namespace

// The only entry point outside the anonymous namespace; everything it calls is internal to this
// file.
void RenderPreLeigo() {
  try {
    // Exceptions of any type not derived from std::exception are not caught here.
    RenderPreLeigoSemExcecao();
  } catch (const std::exception&) {
    // Out of memory for the texts: nothing may unwind into the host. The
    // script is never registered before its text is whole.
  }
}
