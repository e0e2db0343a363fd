export { BackupControls } from './BackupControls';
export { CORPUS_SCHEMA, exportFileName, type CorpusExport, type PortableSettings } from './corpusFile';
export {
  buildCorpusExport,
  buildMarkdownExport,
  exportJsonFile,
  exportMarkdownFile,
  renderMarkdownExport,
} from './corpusExport';
export { importCorpus, isCorpusExport } from './corpusImport';
export { importCorpusFile } from './importInBackground';
export { readFileText } from './readFileText';
