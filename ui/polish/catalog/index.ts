export { AiModelListError } from './modelListError';
export { fetchModelCatalog, CATALOG_REFRESH_TIMEOUT_MS, MAX_CATALOG_PAGES } from './fetchModelCatalog';
export { normaliseCatalogEntry } from './normaliseCatalogEntry';
export { catalogKindFor, type CatalogKind } from './catalogKinds';
export { credentialHash } from './credentialHash';
export { catalogStatusLine, modelOptionLabel, type CatalogStatus } from './catalogStatus';
export { useModelCatalog, type CatalogView } from './useModelCatalog';
